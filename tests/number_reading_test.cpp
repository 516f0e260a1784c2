/*
 * Tests how texts become numbers. floorDecimal reads a decimal text and rounds it down, or gives
 * nothing. comparisonValue reads a cell as a whole number with a status. readFloored16 and
 * readGroupCode keep to 16-bit limits. parseDecimal must match std::from_chars to the last bit,
 * and readPlainDecimalAhead, whose text has more bytes after it, must answer as readPlainDecimal
 * does.
 */
#include "reading/number_reading.h"

#include "messages/run_failure.h"
#include "reading/field_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace dxf2csv {
namespace {

TEST(FlooredNumber, ReadsDecimalTextsAndRoundsDown) {
    struct Case {
        const char* name;
        const char* text;
        // Empty when the text is not wholly one decimal number: words like inf or nan, hex, a
        // comma, a dangling exponent or two numbers are all refused, while blanks and tabs around
        // the number are allowed.
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"fraction rounds down", "7.9", 7},
        {"negative rounds towards minus infinity", "-0.5", -1},
        {"blanks and tabs around", " \t12.7 \t", 12},
        {"plus sign", "+3", 3},
        {"exponent", "1.5e2", 150},
        {"leading point", ".5", 0},
        {"trailing point", "5.", 5},
        {"right-aligned group code", "  0", 0},
        {"empty", "", std::nullopt},
        {"only blanks", "  ", std::nullopt},
        {"letters", "ab", std::nullopt},
        {"comma as decimal separator", "1,5", std::nullopt},
        {"infinity word", "inf", std::nullopt},
        {"nan word", "nan", std::nullopt},
        {"two signs", "+-1", std::nullopt},
        {"dangling exponent", "1e", std::nullopt},
        {"hexadecimal", "0x10", std::nullopt},
        {"two numbers", "1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounding goes towards minus infinity, so "-0.5" gives -1 rather than 0, and ".5" gives
        // 0.
        EXPECT_EQ(floorDecimal(c.text), c.expected);
    }
}

TEST(ComparisonValue, ReadsCellsAsWholeNumbers) {
    struct Case {
        const char* name;
        FieldValue cell;
        FlooredNumber expected;
    };
    auto text = [](const char* t) {
        FieldValue cell;
        cell.setText(t, 7);
        return cell;
    };
    FieldValue number;
    number.setNumber(2, 5);
    // An absent cell counts as 0 and is Ok, but a text that is no number is NotANumber. A text too
    // large for a double, such as "1e999", is OutOfRange rather than infinity.
    const Case cases[] = {
        {"absent counts as 0", FieldValue(), {0, NumberStatus::Ok}},
        {"a number as it is", number, {2, NumberStatus::Ok}},
        {"a text rounded down", text(" 99.9 "), {99, NumberStatus::Ok}},
        {"a text that is no number", text("12a"), {0, NumberStatus::NotANumber}},
        {"a text past a double", text("1e999"), {0, NumberStatus::OutOfRange}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlooredNumber value = comparisonValue(c.cell);
        EXPECT_EQ(value.status, c.expected.status);
        // The value is only checked when the status is Ok, so the 0s in the failing rows only fill
        // the field.
        if (c.expected.status == NumberStatus::Ok) {
            EXPECT_EQ(value.value, c.expected.value);
        }
    }
}

TEST(ReadFloored16, KeepsSixteenBitLimits) {
    struct Case {
        const char* name;
        const char* text;
        int expected;        // when Ok
        NumberStatus status;
    };
    const Case cases[] = {
        {"largest", "32767", 32767, NumberStatus::Ok},
        {"smallest", "-32768", -32768, NumberStatus::Ok},
        {"rounded into range", "32767.9", 32767, NumberStatus::Ok},
        {"one past", "32768", 0, NumberStatus::OutOfRange},
        {"below", "-32769", 0, NumberStatus::OutOfRange},
        {"exponent past", "1e5", 0, NumberStatus::OutOfRange},
        {"huge", "1e400", 0, NumberStatus::OutOfRange},
        {"empty line is no group code", "", 0, NumberStatus::NotANumber},
        {"letters", "O", 0, NumberStatus::NotANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both readers must give the same status and value for each text, so a group code keeps
        // the 16-bit limits. "32767.9" rounds down into range, while "32768" and "1e5" are out of
        // range, and an empty line is not a number.
        for (const Floored16 read : {readFloored16(c.text), readGroupCode(c.text)}) {
            EXPECT_EQ(read.status, c.status);
            if (c.status == NumberStatus::Ok) {
                EXPECT_EQ(read.value, c.expected);
            }
        }
    }
}

TEST(ParseDecimal, PlainDecimalsReadExactlyAsTheGeneralParserReadsThem) {
    // Plain decimals take a quicker way than other numbers; both must give the same double to
    // the last bit, against the standard parser as the model, on random texts of every length.
    std::mt19937_64 random(7);
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        if (random() % 4 == 0) text += '-';
        const int digits = 1 + static_cast<int>(random() % 17);
        // point runs from -1 to digits, and both ends put no point in the text. With digits = 3,
        // point 0 gives ".123", point 1 gives "1.23", and point 3 gives "123".
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 2)) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        double expected = 0;
        const char* first = text.data() + (text[0] == '-');
        std::from_chars(first, text.data() + text.size(), expected);
        // The model reads the digits without the sign and then negates. Negation is exact, so the
        // expected bits are those of the signed text.
        if (text[0] == '-') expected = -expected;
        const auto read = parseDecimal(text);
        ASSERT_TRUE(read) << text;
        // Bits are compared rather than values, so "-0" must read as negative zero and not as 0.0.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(ParseDecimal, ReadingAheadGivesWhatReadingPlainlyGives) {
    // The quick way for texts that bytes follow, against readPlainDecimal as the model: the
    // same answer and the same double, for plain numbers of every shape and for texts that are
    // almost plain (a second point, a sign or a blank inside, digits or a point right after).
    const std::string alphabet = "0123456789.-+ eE\t";
    std::mt19937_64 random(11);
    for (int round = 0; round < 300000; ++round) {
        std::string text;
        const bool plain = random() % 2 == 0;
        if (random() % 4 == 0) text += '-';
        const int length = static_cast<int>(random() % 19);
        // The same rule applies: -1 or length means no point. In the non-plain rounds the alphabet
        // can add more points, signs, blanks or exponents, so the text is only almost plain.
        const int point = static_cast<int>(random() % static_cast<unsigned>(length + 2)) - 1;
        for (int k = 0; k < length; ++k) {
            if (k == point) text += '.';
            text += plain ? static_cast<char>('0' + random() % 10) : alphabet[random() % alphabet.size()];
        }
        // What follows the text in the reader's bytes: a line end, or anything.
        const char* after[] = {"\r\n 20\r\n", "\n", "\r", "123456789012345678", ".5\r\n", "-\n"};
        // The view passed covers only the text, but the bytes after it stay in the same buffer.
        // For example, "12" followed by ".5\r\n" must still read as 12, as readPlainDecimal reads
        // it.
        const std::string bytes = text + after[random() % std::size(after)] + std::string(16, 'x');
        double ahead = 0, model = 0;
        const bool aheadRead = readPlainDecimalAhead(std::string_view(bytes.data(), text.size()), ahead);
        const bool modelRead = readPlainDecimal(text, model);
        // Both readers must accept or refuse alike. The doubles are only compared when the model
        // reads one.
        ASSERT_EQ(aheadRead, modelRead) << text;
        if (modelRead) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(ahead), std::bit_cast<std::uint64_t>(model)) << text;
        }
    }
}

} // namespace
} // namespace dxf2csv
