/*
 * Turns numbers, dates and times into text and back, using the separators in Global().Formats().
 * FormatFloat has its format split by SplitSections and parsed by ParseLayout once per format
 * (cached per thread by ParsedFormat). It then rounds the value to the chosen section's decimals
 * on its decimal digits with RoundedDigits, and Layout puts those digits into the section's
 * tokens. Dates are written by walking the letter runs of the short date format and read by
 * splitting on the date separator in the order DateOrder finds. ParseFloat accepts only correctly
 * grouped thousands and rebuilds the number in C form before converting it.
 */
#include "formats.h"

#include "globaldata.h"
#include "sessioncontext.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace varelo {

namespace {

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Splits a number format at the ";" outside quoted text.
QStringList SplitSections(const QString& format) {
    QStringList sections;
    QString current;
    QChar quote;
    // Quote characters stay in the section text, because ParseLayout needs them to find the
    // literals. A ";" inside quotes does not split. Even an empty format yields one section.
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

// One section of a number format, taken apart.
struct TNumberLayout {
    enum Kind { Digit, Point, Literal };
    struct Token {
        Kind kind;
        QString text; // literal text
    };
    QList<Token> tokens;
    bool thousands = false;
    int intPlaces = 0;  // digit placeholders before the decimal point
    int minInt = 0;     // integer digits always shown (from the first "0" on)
    int fracPlaces = 0; // digit placeholders after the decimal point
    int minFrac = 0;    // decimals always shown (up to the last "0")
};

TNumberLayout ParseLayout(const QString& section) {
    TNumberLayout l;
    bool afterPoint = false;
    int firstZero = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote with no closing mate takes the rest of the section as literal text.
            const int end = section.indexOf(c, i + 1);
            const int stop = end < 0 ? section.size() : end;
            l.tokens.append({TNumberLayout::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            l.tokens.append({TNumberLayout::Digit, QString()});
            if (afterPoint) {
                ++l.fracPlaces;
                // minFrac follows the last "0", so in "0.#0" both decimals are always shown.
                if (c == QLatin1Char('0')) l.minFrac = l.fracPlaces;
            } else {
                // Example "#,##0": the "0" is the fourth placeholder (index 3) of four, so minInt
                // becomes 4-3 = 1.
                if (c == QLatin1Char('0') && firstZero < 0) firstZero = l.intPlaces;
                ++l.intPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint) l.tokens.append({TNumberLayout::Point, QString()});
            afterPoint = true; // a second point is ignored
        } else if (c == QLatin1Char(',')) {
            // The comma adds no token: it only turns grouping on, wherever it stands.
            l.thousands = true;
        } else {
            l.tokens.append({TNumberLayout::Literal, QString(c)});
        }
    }
    if (firstZero >= 0) l.minInt = l.intPlaces - firstZero;
    return l;
}

// |value| rounded half away from zero to a number of decimals, as the digits
// of the integer part (no leading zeros, empty for 0) and exactly `decimals`
// fraction digits. Works on the value's 15 significant digits, so that a
// decimal such as 1.005, stored as 1.00499999..., rounds as written.
struct TDecimalDigits {
    QString integer;
    QString fraction;
    bool IsZero() const {
        auto zero = [](const QString& s) {
            return std::all_of(s.begin(), s.end(), [](QChar c) { return c == QLatin1Char('0'); });
        };
        return zero(integer) && zero(fraction);
    }
};

TDecimalDigits RoundedDigits(double value, int decimals) {
    TDecimalDigits r;
    QString n; // the rounded value times 10^decimals, as an integer
    const double a = std::fabs(value);
    if (a == 0) {
        n = QStringLiteral("0");
    } else {
        // "d.dddddddddddddde±x": 15 digits M with value = M * 10^(x - 14).
        const QString e = QString::number(a, 'e', 14);
        const int ePos = e.indexOf(QLatin1Char('e'));
        const QString mantissa = e.left(1) + e.mid(2, ePos - 2);
        const int exponent = e.mid(ePos + 1).toInt();
        // For 1.005 and 2 decimals, shift = 0-14+2 = -12, so keep = 3 and the digit at index 3 is
        // "5": "100" rounds up to "101", which gives "1" and "01".
        const int shift = exponent - 14 + decimals;
        if (shift >= 0) {
            n = mantissa + QString(shift, QLatin1Char('0'));
        } else {
            const int keep = int(mantissa.size()) + shift;
            if (keep < 0) {
                // The value lies more than one digit below the last decimal kept, so it rounds to
                // 0.
                n = QStringLiteral("0");
            } else {
                const bool up = mantissa[keep] >= QLatin1Char('5');
                // keep 0 means the first digit is the rounding digit: 0.006 with 2 decimals gives
                // shift -15 and keep 0, so "6" rounds "0" up to "1", which gives 0.01.
                n = keep == 0 ? QStringLiteral("0") : mantissa.left(keep);
                if (up) {
                    int i = int(n.size()) - 1;
                    while (i >= 0 && n[i] == QLatin1Char('9'))
                        n[i--] = QLatin1Char('0');
                    // A carry through all nines adds a digit: "999" rounds up to "1000".
                    if (i < 0)
                        n.prepend(QLatin1Char('1'));
                    else
                        n[i] = QChar(n[i].unicode() + 1);
                }
            }
        }
    }
    // The padding leaves at least one integer digit before the split; "1" with 2 decimals becomes
    // "001", which splits into integer "0" (then stripped to "") and fraction "01".
    if (n.size() <= decimals) n = QString(decimals - n.size() + 1, QLatin1Char('0')) + n;
    r.integer = n.left(n.size() - decimals);
    r.fraction = n.right(decimals);
    int lead = 0;
    while (lead < r.integer.size() && r.integer[lead] == QLatin1Char('0'))
        ++lead;
    r.integer = r.integer.mid(lead);
    return r;
}

QString Layout(const TNumberLayout& l, const TDecimalDigits& d, bool minus) {
    const QChar decimalSep = Global().Formats().decimalSeparator;
    const QChar thousandSep = ThousandSeparator();

    QString intDigits = d.integer;
    if (intDigits.size() < l.minInt)
        intDigits.prepend(QString(l.minInt - intDigits.size(), QLatin1Char('0')));
    QString fracDigits = d.fraction;
    // Trailing zeros beyond minFrac are dropped: with "0.00##", the fraction "5000" shows as "50".
    while (fracDigits.size() > l.minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);

    const int k = int(intDigits.size());
    QString out;
    if (minus) out += QLatin1Char('-');
    auto putInt = [&](int i) {
        out += intDigits[i];
        const int fromRight = k - 1 - i;
        // A separator follows every digit that has a multiple of three digits to its right: for
        // "1234", one after "1".
        if (l.thousands && fromRight > 0 && fromRight % 3 == 0) out += thousandSep;
    };

    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    for (const auto& t : l.tokens) {
        switch (t.kind) {
        case TNumberLayout::Literal:
            out += t.text;
            break;
        case TNumberLayout::Point:
            // A format without integer places still shows the integer digits.
            if (l.intPlaces == 0)
                for (int i = 0; i < k; ++i)
                    putInt(i);
            // When no decimals remain after chopping, the decimal separator is left out as well.
            if (!fracDigits.isEmpty()) out += decimalSep;
            afterPoint = true;
            break;
        case TNumberLayout::Digit:
            if (afterPoint) {
                if (fracSeen < fracDigits.size()) out += fracDigits[fracSeen];
                ++fracSeen;
            } else {
                // Digits beyond the placeholders all go at the first one.
                if (intSeen == 0)
                    for (int i = 0; i < k - l.intPlaces; ++i)
                        putInt(i);
                const int fromRight = l.intPlaces - 1 - intSeen;
                // Placeholders to the left of the number's digits print nothing, unless minInt
                // padding above turned them into zeros.
                if (fromRight < k) putInt(k - 1 - fromRight);
                ++intSeen;
            }
            break;
        }
    }
    return out;
}

// A number format taken apart once: printouts format every cell of a column
// with the same few formats.
struct TParsedFormat {
    bool general = false;     // an empty first section: the value as it is
    bool ownNegative = false; // a second section for negative values
    bool ownZero = false;     // a third section for values shown as zero
    TNumberLayout sections[3];
};

const TParsedFormat& ParsedFormat(const QString& format) {
    // The cache lives per thread and is emptied as a whole once it holds more than 256 formats.
    thread_local QHash<QString, TParsedFormat> cache;
    auto found = cache.constFind(format);
    if (found != cache.constEnd()) return *found;
    if (cache.size() > 256) cache.clear();
    const QStringList sections = SplitSections(format);
    TParsedFormat p;
    // An empty first section, including an empty format, selects the general form; the negative
    // and zero sections count only when non-empty.
    p.general = sections[0].isEmpty();
    p.ownNegative = sections.size() > 1 && !sections[1].isEmpty();
    p.ownZero = sections.size() > 2 && !sections[2].isEmpty();
    for (int i = 0; i < 3 && i < sections.size(); ++i)
        p.sections[i] = ParseLayout(sections[i]);
    return *cache.insert(format, p);
}

// Day, month and year order of the short date format, as the letters "d", "m", "y".
QString DateOrder(const QString& shortDateFormat) {
    QString order;
    for (QChar c : shortDateFormat) {
        const QChar lc = c.toLower();
        if ((lc == QLatin1Char('d') || lc == QLatin1Char('m') || lc == QLatin1Char('y')) &&
            !order.contains(lc))
            order += lc;
    }
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

// A part of a date or time: digits only, with blanks around allowed.
int NumberPart(const QString& text, int minDigits, int maxDigits) {
    const QString t = text.trimmed();
    if (t.size() < minDigits || t.size() > maxDigits) return -1;
    int v = 0;
    for (QChar c : t) {
        if (!IsDigit(c)) return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

} // namespace

QChar ThousandSeparator() {
    return Global().Formats().decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

QString FormatFloat(const QString& format, double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const TParsedFormat& parsed = ParsedFormat(format);
    if (parsed.general) {
        // The general form always uses "." from QString::number and then swaps it for the current
        // decimal separator.
        QString s = QString::number(value, 'g', 15);
        s.replace(QLatin1Char('.'), Global().Formats().decimalSeparator);
        return s;
    }
    const bool negative = value < 0;
    const bool ownNegative = negative && parsed.ownNegative;
    const TNumberLayout* layout = &parsed.sections[ownNegative ? 1 : 0];
    TDecimalDigits digits = RoundedDigits(value, layout->fracPlaces);
    // A value that rounds to something other than zero takes the minus sign only when it has no
    // negative section of its own. Its own section, such as "(0.00)", has to show the sign itself.
    if (!digits.IsZero()) return Layout(*layout, digits, negative && !ownNegative);

    // Shown as zero: the zero section, or else the positive one, never signed.
    const int zeroSection = parsed.ownZero ? 2 : 0;
    // If the value rounded to zero in the positive section, its zero digits are reused. Otherwise
    // the layout changes, and the digits are redone for that layout's decimals. Example: -0.004
    // with "0.00;(0.00)" gives "0,00" from the positive section.
    if (zeroSection != 0 || ownNegative) {
        layout = &parsed.sections[zeroSection];
        digits = RoundedDigits(0, layout->fracPlaces);
    }
    return Layout(*layout, digits, false);
}

QString FormatAmount(double value, const TSessionContext& session) {
    return FormatFloat(session.amountFormat, value);
}

QString CurrencyAmountFormat(bool euro) {
    return euro ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
}

QString FormatDate(const QDate& date) {
    if (!date.isValid()) return {};
    const TFormatSettings& f = Global().Formats();
    const QString& fmt = f.shortDateFormat;
    QString out;
    out.reserve(fmt.size() + 2);
    for (int i = 0; i < fmt.size();) {
        const QChar c = fmt[i].toLower();
        int run = 1;
        // Runs compare letters ignoring case, so "DD" counts as "dd"; the letter "m" is always the
        // month.
        while (i + run < fmt.size() && fmt[i + run].toLower() == c)
            ++run;
        // Digits written directly: exports format a date on every row.
        auto number = [&](int v, int width) {
            if (v < 0) {
                // Negative numbers take the slower path through QString::arg; the buffer loop
                // below handles only values from zero up.
                out += QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
                return;
            }
            char digits[12];
            int n = 0;
            do {
                digits[n++] = char('0' + v % 10);
                v /= 10;
            } while (v > 0);
            while (n < width)
                digits[n++] = '0';
            while (n > 0)
                out += QLatin1Char(digits[--n]);
        };
        // Example: day 5 with "d" gives "5", and with "dd" gives "05".
        if (c == QLatin1Char('d'))
            number(date.day(), run >= 2 ? 2 : 1);
        else if (c == QLatin1Char('m'))
            number(date.month(), run >= 2 ? 2 : 1);
        else if (c == QLatin1Char('y'))
            run >= 3 ? number(date.year(), 4) : number(date.year() % 100, 2);
        else if (c == QLatin1Char('/'))
            out += QString(run, f.dateSeparator);
        else
            out += fmt.mid(i, run);
        i += run;
    }
    return out;
}

QString FormatTime(const QTime& time) {
    if (!time.isValid()) return {};
    return QStringLiteral("%1%2%3")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(Global().Formats().timeSeparator)
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QDate ParseDate(const QString& text) {
    const TFormatSettings& f = Global().Formats();
    const QStringList parts = text.split(f.dateSeparator);
    // Exactly three parts are required, so "5/3" and "5/3/24/1" are both invalid.
    if (parts.size() != 3) return {};
    // The order comes from the format's letters, so a change to the short date format changes how
    // typed dates are read.
    const QString order = DateOrder(f.shortDateFormat);
    int day = -1, month = -1, year = -1;
    for (int i = 0; i < 3; ++i) {
        const QChar which = order[i];
        if (which == QLatin1Char('d'))
            day = NumberPart(parts[i], 1, 2);
        else if (which == QLatin1Char('m'))
            month = NumberPart(parts[i], 1, 2);
        else {
            const int digits = int(parts[i].trimmed().size());
            // The year's length is measured after trimming, so " 24" counts as two digits and a
            // three-digit year is rejected.
            if (digits != 2 && digits != 4) return {};
            year = NumberPart(parts[i], digits, digits);
            // Two-digit years fall within fifty years of today.
            if (year >= 0 && digits == 2) {
                const int now = QDate::currentDate().year();
                // Example: if the current year ends in 24, then "74" stays in this century
                // (exactly 50 ahead) and "75" moves back one. If it ends in 70, "20" moves forward
                // one.
                year += now - now % 100;
                if (year > now + 50)
                    year -= 100;
                else if (year <= now - 50)
                    year += 100;
            }
        }
    }
    if (day < 0 || month < 0 || year < 0) return {};
    // NumberPart already turned non-digits into -1; day 0, month 13 or 31 February pass to QDate
    // and give an invalid date.
    return QDate(year, month, day); // invalid when the day does not exist
}

QTime ParseTime(const QString& text) {
    const QStringList parts = text.split(Global().Formats().timeSeparator);
    if (parts.size() < 2 || parts.size() > 3) return {};
    const int hour = NumberPart(parts[0], 1, 2);
    const int minute = NumberPart(parts[1], 1, 2);
    // Missing seconds count as 0. QTime rejects out-of-range values such as 25:00, which gives an
    // invalid time.
    const int second = parts.size() == 3 ? NumberPart(parts[2], 1, 2) : 0;
    if (hour < 0 || minute < 0 || second < 0) return {};
    return QTime(hour, minute, second);
}

double ParseFloat(const QString& text, bool* ok) {
    if (ok) *ok = false;
    const QChar decimalSep = Global().Formats().decimalSeparator;
    const QChar thousandSep = ThousandSeparator();
    const QString t = text.trimmed();

    QString plain; // the number in the C form "-123.45"
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-')) plain += QLatin1Char('-');
        ++i;
    }
    // Integer part; thousands separators must group by three.
    int digitsTotal = 0, group = 0, groups = 0;
    // The integer part runs up to the first decimal separator; any character other than a digit or
    // the thousands separator fails.
    for (; i < t.size() && t[i] != decimalSep; ++i) {
        if (IsDigit(t[i])) {
            plain += t[i];
            ++group;
            ++digitsTotal;
        } else if (t[i] == thousandSep) {
            // A separator needs digits before it, a first group of one to three digits and later
            // groups of exactly three: "1.234" passes, "12.34" and "1234.567" fail.
            if (group == 0 || group > 3 || (groups > 0 && group != 3)) return 0;
            ++groups;
            group = 0;
        } else {
            return 0;
        }
    }
    // The last group before the decimals must also have three digits, so "1.23,5" fails.
    if (groups > 0 && group != 3) return 0;
    if (i < t.size()) { // the decimal separator
        plain += QLatin1Char('.');
        for (++i; i < t.size(); ++i) {
            if (!IsDigit(t[i])) return 0;
            plain += t[i];
            ++digitsTotal;
        }
    }
    // Text with no digits at all, such as "", "-" or ",", is rejected, not read as zero.
    if (digitsTotal == 0) return 0;
    bool converted = false;
    const double v = plain.toDouble(&converted);
    if (!converted) return 0;
    if (ok) *ok = true;
    return v;
}

} // namespace varelo
