/*
 * Runs the integer conversions of the colour code against tables of expected results. Each _data
 * slot fills a table and the slot of the same name runs once per row: IntToStr and IntToHex must
 * produce the exact text, StrToInt must return the value or throw EConvertError with the exact
 * message. The tables lean towards the ends of the int range, where an overflow would show, and
 * towards input that is nearly a number. The slots share no state, so their order does not matter.
 */
#include "colour/Conversions.h"
#include "platform/Exceptions.h"

#include <QTest>

#include <climits>
#include <cstddef>

// Texts are QByteArrays in the tables so that a row can hold null bytes and
// arbitrary UTF-8; they reach the conversion byte for byte.

namespace {

// The bytes of a literal up to its terminating null, null bytes inside it
// included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    // N counts the terminating null as well, so "1\0" arrives as an array of three and yields two
    // bytes. Passing the length matters: without it QByteArray would stop at the first null byte.
    return QByteArray(literal, N - 1);
}

} // namespace

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void intToStr_data();
    void intToStr();
    void intToHex_data();
    void intToHex();
    void strToIntAccepts_data();
    void strToIntAccepts();
    void strToIntRejects_data();
    void strToIntRejects();
};

// Column names and types must match the QFETCH lines of the test slot, since Qt Test looks the
// values up by name and checks the type at run time.
void TestConversions::intToStr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("channel value") << 255 << QByteArray("255");
    QTest::newRow("colour value") << 3302600 << QByteArray("3302600");
    QTest::newRow("negative has a minus") << -5 << QByteArray("-5");
    QTest::newRow("largest") << INT_MAX << QByteArray("2147483647");
    // The smallest value has no positive counterpart in an int, so a conversion that negates first
    // and then prints the digits would overflow here.
    QTest::newRow("smallest") << INT_MIN << QByteArray("-2147483648");
}

void TestConversions::intToStr()
{
    QFETCH(int, value);
    QFETCH(QByteArray, text);

    // The result is compared as bytes with its full length, so a stray null or a missing digit
    // fails the row.
    QCOMPARE(QByteArray::fromStdString(IntToStr(value)), text);
}

// The digits column is a minimum width, not an exact one: shorter results get zeros in front,
// longer ones are never cut.
void TestConversions::intToHex_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero padded to two") << 0 << 2 << QByteArray("00");
    QTest::newRow("one digit padded to two") << 15 << 2 << QByteArray("0F");
    QTest::newRow("upper case") << 0xAB << 2 << QByteArray("AB");
    QTest::newRow("more digits than asked are kept") << 0xABCDEF << 2 << QByteArray("ABCDEF");
    QTest::newRow("zero digits asked") << 0 << 0 << QByteArray("0");
    // A width below zero acts like no width at all: 0x1F with -3 gives "1F".
    QTest::newRow("negative digits asked") << 0x1F << -3 << QByteArray("1F");
    QTest::newRow("padded to eight") << 1 << 8 << QByteArray("00000001");
    QTest::newRow("largest") << INT_MAX << 0 << QByteArray("7FFFFFFF");
    // Negative values are written as their 32-bit pattern without a minus, so -1 gives eight
    // digits although only two were asked for.
    QTest::newRow("-1 is its two's complement") << -1 << 2 << QByteArray("FFFFFFFF");
    QTest::newRow("smallest is its two's complement") << INT_MIN << 0 << QByteArray("80000000");
    // The padding is made of zeros even for a negative value: -2 is FFFFFFFE, eight digits, and
    // two zeros bring it to ten.
    QTest::newRow("two's complement padded") << -2 << 10 << QByteArray("00FFFFFFFE");
}

void TestConversions::intToHex()
{
    QFETCH(int, value);
    QFETCH(int, digits);
    QFETCH(QByteArray, text);

    QCOMPARE(QByteArray::fromStdString(IntToHex(value, digits)), text);
}

// The accepted form is spaces, then one optional sign, then an optional hex prefix, then at least
// one digit, with nothing after it.
void TestConversions::strToIntAccepts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("decimal") << QByteArray("255") << 255;
    // A parser that guesses the base as C does would read this as octal and return 10.
    QTest::newRow("leading zero stays decimal") << QByteArray("012") << 12;
    QTest::newRow("double zero") << QByteArray("00") << 0;
    // The range check has to go by value; a limit on the number of digits would turn this text
    // away.
    QTest::newRow("leading zeros do not count toward the range")
        << QByteArray("000000000000000000002147483647") << INT_MAX;
    QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX;
    QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
    QTest::newRow("plus sign") << QByteArray("+2147483647") << INT_MAX;
    QTest::newRow("minus sign") << QByteArray("-5") << -5;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("leading space") << QByteArray(" 7") << 7;
    QTest::newRow("many leading spaces") << QByteArray("      7") << 7;
    QTest::newRow("spaces before the sign") << QByteArray("  -5") << -5;
    QTest::newRow("dollar prefix") << QByteArray("$FF") << 255;
    QTest::newRow("x prefix") << QByteArray("x1F") << 31;
    QTest::newRow("X prefix") << QByteArray("X1F") << 31;
    QTest::newRow("0x prefix") << QByteArray("0x1") << 1;
    QTest::newRow("0X prefix") << QByteArray("0X1") << 1;
    QTest::newRow("lower-case hex digits") << QByteArray("0xf") << 15;
    QTest::newRow("mixed-case hex digits") << QByteArray("$aBcDeF") << 0xABCDEF;
    QTest::newRow("two hex digits of a field") << QByteArray("0x0F") << 15;
    QTest::newRow("hex zero") << QByteArray("$0") << 0;
    QTest::newRow("sign and spaces before hex") << QByteArray("  +$10") << 16;
    QTest::newRow("negative hex") << QByteArray("-x1") << -1;
    QTest::newRow("largest hex") << QByteArray("$7FFFFFFF") << INT_MAX;
    // The magnitude 80000000 is 2147483648, one more than INT_MAX, so it fits only together with
    // the minus. The sign must be known before the range is judged.
    QTest::newRow("smallest hex") << QByteArray("-$80000000") << INT_MIN;
    QTest::newRow("smallest hex with 0x") << QByteArray("-0x80000000") << INT_MIN;
    QTest::newRow("leading hex zeros do not count toward the range")
        << QByteArray("$000000007fffffff") << INT_MAX;
}

void TestConversions::strToIntAccepts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);

    QCOMPARE(StrToInt(text.toStdString()), value);
}

// The message quotes the whole input unchanged between single quotes, leading spaces, signs and
// prefix included, and ends without a full stop.
void TestConversions::strToIntRejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("empty text")
        << QByteArray("") << QByteArray("'' ist kein gültiger Integerwert");
    QTest::newRow("spaces only")
        << QByteArray("  ") << QByteArray("'  ' ist kein gültiger Integerwert");
    QTest::newRow("plus alone")
        << QByteArray("+") << QByteArray("'+' ist kein gültiger Integerwert");
    QTest::newRow("minus alone")
        << QByteArray("-") << QByteArray("'-' ist kein gültiger Integerwert");
    QTest::newRow("dollar without digits")
        << QByteArray("$") << QByteArray("'$' ist kein gültiger Integerwert");
    QTest::newRow("x without digits")
        << QByteArray("x") << QByteArray("'x' ist kein gültiger Integerwert");
    QTest::newRow("X without digits")
        << QByteArray("X") << QByteArray("'X' ist kein gültiger Integerwert");
    QTest::newRow("0x without digits")
        << QByteArray("0x") << QByteArray("'0x' ist kein gültiger Integerwert");
    QTest::newRow("0X without digits")
        << QByteArray("0X") << QByteArray("'0X' ist kein gültiger Integerwert");
    QTest::newRow("signed prefix without digits")
        << QByteArray(" -$") << QByteArray("' -$' ist kein gültiger Integerwert");
    // Spaces are skipped only at the front; one after the digits makes the text invalid.
    QTest::newRow("trailing space")
        << QByteArray("1 ") << QByteArray("'1 ' ist kein gültiger Integerwert");
    QTest::newRow("space between digits")
        << QByteArray("1 2") << QByteArray("'1 2' ist kein gültiger Integerwert");
    QTest::newRow("dot after digits")
        << QByteArray("1.") << QByteArray("'1.' ist kein gültiger Integerwert");
    QTest::newRow("dot in a hex field")
        << QByteArray("0x.") << QByteArray("'0x.' ist kein gültiger Integerwert");
    QTest::newRow("dot after hex digits")
        << QByteArray("0xA.") << QByteArray("'0xA.' ist kein gültiger Integerwert");
    QTest::newRow("letters")
        << QByteArray("abc") << QByteArray("'abc' ist kein gültiger Integerwert");
    QTest::newRow("hex digit in a decimal")
        << QByteArray("1a") << QByteArray("'1a' ist kein gültiger Integerwert");
    QTest::newRow("non-hex digit after a prefix")
        << QByteArray("$G") << QByteArray("'$G' ist kein gültiger Integerwert");
    // Only a single zero may stand before the x. Here the second zero is read as a decimal digit,
    // and the x after it is no digit.
    QTest::newRow("two zeros before x")
        << QByteArray("00x1") << QByteArray("'00x1' ist kein gültiger Integerwert");
    QTest::newRow("two prefixes")
        << QByteArray("0x$1") << QByteArray("'0x$1' ist kein gültiger Integerwert");
    QTest::newRow("sign after the prefix")
        << QByteArray("$-1") << QByteArray("'$-1' ist kein gültiger Integerwert");
    QTest::newRow("space after the sign")
        << QByteArray("- 1") << QByteArray("'- 1' ist kein gültiger Integerwert");
    QTest::newRow("two signs")
        << QByteArray("+-1") << QByteArray("'+-1' ist kein gültiger Integerwert");
    QTest::newRow("tab is not a space")
        << QByteArray("\t1") << QByteArray("'\t1' ist kein gültiger Integerwert");
    // Both columns need bytes(): the null must reach StrToInt, and the message must carry it too
    // instead of ending there.
    QTest::newRow("null byte after digits")
        << bytes("1\0") << bytes("'1\0' ist kein gültiger Integerwert");
    // The literal is split because "\01" would be read as one octal escape, a single byte of value
    // 1.
    QTest::newRow("null byte before digits")
        << bytes("\0" "1") << bytes("'\0" "1' ist kein gültiger Integerwert");
    // In UTF-8 this digit takes two bytes, both outside ASCII, so a check by byte finds no digit.
    QTest::newRow("non-ASCII digit")
        << QByteArray("٣") << QByteArray("'٣' ist kein gültiger Integerwert");
    QTest::newRow("non-ASCII after digits")
        << QByteArray("1ü") << QByteArray("'1ü' ist kein gültiger Integerwert");
    QTest::newRow("one above the largest")
        << QByteArray("2147483648") << QByteArray("'2147483648' ist kein gültiger Integerwert");
    QTest::newRow("one below the smallest")
        << QByteArray("-2147483649") << QByteArray("'-2147483649' ist kein gültiger Integerwert");
    // This value does not fit in 64 bits either, so adding up in a wider type and comparing at the
    // end is not enough.
    QTest::newRow("far above the largest")
        << QByteArray("99999999999999999999999")
        << QByteArray("'99999999999999999999999' ist kein gültiger Integerwert");
    // As a 32-bit pattern this would be INT_MIN. StrToInt is therefore no inverse of IntToHex for
    // negative values, which writes INT_MIN as 80000000.
    QTest::newRow("hex above the largest does not wrap")
        << QByteArray("$80000000") << QByteArray("'$80000000' ist kein gültiger Integerwert");
    QTest::newRow("all 32 bits set does not wrap")
        << QByteArray("0xFFFFFFFF") << QByteArray("'0xFFFFFFFF' ist kein gültiger Integerwert");
    QTest::newRow("hex one below the smallest")
        << QByteArray("-$80000001") << QByteArray("'-$80000001' ist kein gültiger Integerwert");
    // The value is 2 to the power of 32; keeping just the low 32 bits would turn it into 0.
    QTest::newRow("hex beyond 32 bits")
        << QByteArray("$100000000") << QByteArray("'$100000000' ist kein gültiger Integerwert");
}

void TestConversions::strToIntRejects()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, message);

    try {
        const int value = StrToInt(text.toStdString());
        // Reached when the text was converted after all. QFAIL marks the row as failed and names
        // the value that came back.
        QFAIL(qPrintable(QStringLiteral("converted to %1").arg(value)));
    } catch (const EConvertError& error) {
        QCOMPARE(QByteArray::fromStdString(error.Message()), message);
    }
}

// The conversions need neither an application object nor an event loop, so the main function
// creates none.
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
