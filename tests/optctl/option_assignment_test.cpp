// parse_assignment and storable: the strict form of NAME=VALUE, the five names, words never wrapped, and what the menu could store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "option_assignment.h"
#include "option_table.h"

namespace {

TEST(ParseAssignment, TakesAnOptionalMinusAndDigitsForOneOfTheFiveNames)
{
    struct form_case {
        std::string text;
        assignment_fault fault;
        std::size_t row;
        std::int16_t value;
    };
    const std::vector<form_case> cases = {
        {"bucket_size=8192", assignment_fault::none, 0, 8192},
        {"bucket_count=1024", assignment_fault::none, 1, 1024},
        {"skrib_stack_size=25", assignment_fault::none, 2, 25},
        {"skrib_variables=5000", assignment_fault::none, 3, 5000},
        {"skrib_functions=-1", assignment_fault::none, 4, -1},
        {"skrib_functions=-0", assignment_fault::none, 4, 0},
        {"skrib_functions=" + std::string(30, '0') + "400", assignment_fault::none, 4, 400},
        {"bucket_size=32767", assignment_fault::none, 0, 32767},
        {"bucket_size=-32768", assignment_fault::none, 0, -32768},
        // Never wrapped into a word: 65535 is not -1, 2^16 + 8192 is not 8192.
        {"bucket_size=32768", assignment_fault::beyond_a_word, 0, 0},
        {"bucket_size=-32769", assignment_fault::beyond_a_word, 0, 0},
        {"bucket_size=65535", assignment_fault::beyond_a_word, 0, 0},
        {"bucket_size=73728", assignment_fault::beyond_a_word, 0, 0},
        {"bucket_size=" + std::string(40, '9'), assignment_fault::beyond_a_word, 0, 0},
        {"bucket_size=+8192", assignment_fault::not_a_number, 0, 0},
        {"bucket_size= 8192", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=8192 ", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=8192k", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=0x2000", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=-", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=--1", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=4096=8192", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=", assignment_fault::empty_value, 0, 0},
        // A line of a Windows pipeline: one carriage return at the end is its line end.
        {"bucket_size=8192\r", assignment_fault::none, 0, 8192},
        {"skrib_functions=-1\r", assignment_fault::none, 4, -1},
        {"bucket_size=8192\r\r", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=81\r92", assignment_fault::not_a_number, 0, 0},
        {"bucket_size=\r", assignment_fault::empty_value, 0, 0},
        {"bucket_size\r=8192", assignment_fault::unknown_name, 0, 0},
        {"bucket_size", assignment_fault::no_equals_sign, 0, 0},
        {"", assignment_fault::no_equals_sign, 0, 0},
        {"A=4096", assignment_fault::unknown_name, 0, 0},
        {"a=4096", assignment_fault::unknown_name, 0, 0},
        {"Bucket_size=4096", assignment_fault::unknown_name, 0, 0},
        {" bucket_size=4096", assignment_fault::unknown_name, 0, 0},
        {"=4096", assignment_fault::unknown_name, 0, 0},
        // The value's form is judged first.
        {"A=+4096", assignment_fault::not_a_number, 0, 0},
    };
    for (const form_case& c : cases) {
        SCOPED_TRACE(c.text);
        const parsed_assignment parsed = parse_assignment(c.text);
        EXPECT_EQ(parsed.fault, c.fault);
        EXPECT_EQ(parsed.assignment.text, c.text);
        if (c.fault == assignment_fault::none) {
            EXPECT_EQ(parsed.assignment.row, c.row);
            EXPECT_EQ(parsed.assignment.value, c.value);
        }
    }
}

// The five rows' ranges and steps, as the menu stores them: the number
// entered times the row's factor.
TEST(Storable, OnlyWhatTheMenuCanStoreInTheRowsWord)
{
    struct range_case {
        std::size_t row;
        long long value;
        bool expected;
    };
    const std::vector<range_case> cases = {
        {0, 2048, true},  {0, 16384, true}, {0, 9216, true},   {0, 1024, false},  {0, 17408, false},
        {0, 8193, false}, {0, 2047, false}, {0, -2048, false}, {0, 0, false},     {1, 1024, true},
        {1, 15360, true}, {1, 0, false},    {1, 16384, false}, {1, 3000, false},  {1, -1024, false},
        {2, 25, true},    {2, 5000, true},  {2, 24, false},    {2, 5001, false},  {3, 100, true},
        {3, 5000, true},  {3, 99, false},   {3, 5001, false},  {4, 100, true},    {4, 4000, true},
        {4, 4001, false}, {4, 99, false},   {4, -1, false},
    };
    for (const range_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.value));
        EXPECT_EQ(storable(option_rows[c.row], c.value), c.expected);
    }
}

}  // namespace
