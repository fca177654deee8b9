#include "numberwords.h"

#include "core/formats.h"
#include "data/vareloerror.h"
#include "rounding.h"

#include <cmath>
#include <cstdlib>

namespace varelo {

namespace {

// Every word begins with one space, so that words join with single spaces.
// Tables by digit; the gender tables by TGender - 1.
const char* const Tens[10] = {"",           " δέκα",    " είκοσι",    " τριάντα", " σαράντα",
                              " πενήντα",   " εξήντα", " εβδομήντα", " ογδόντα", " ενενήντα"};

const char* const Units[3][10] = {
    {"", " ένας", " δύο", " τρεις", " τέσσερις", " πέντε", " έξι", " επτά", " οκτώ", " εννέα"},
    {"", " μία", " δύο", " τρεις", " τέσσερις", " πέντε", " έξι", " επτά", " οκτώ", " εννέα"},
    {"", " ένα", " δύο", " τρία", " τέσσερα", " πέντε", " έξι", " επτά", " οκτώ", " εννέα"},
};

// Digit 1 is " εκατό" or " εκατόν" in every gender (see GroupWords).
const char* const Hundreds[3][10] = {
    {"", "", " διακόσιοι", " τριακόσιοι", " τετρακόσιοι", " πεντακόσιοι", " εξακόσιοι", " επτακόσιοι",
     " οκτακόσιοι", " εννιακόσιοι"},
    {"", "", " διακόσιες", " τριακόσιες", " τετρακόσιες", " πεντακόσιες", " εξακόσιες", " επτακόσιες",
     " οκτακόσιες", " εννιακόσιες"},
    {"", "", " διακόσια", " τριακόσια", " τετρακόσια", " πεντακόσια", " εξακόσια", " επτακόσια", " οκτακόσια",
     " εννιακόσια"},
};

const char* const OneThousand[3] = {" χίλιοι", " χίλιες", " χίλια"};

// Millions, billions and trillions: singular and plural, both neuter.
const char* const Large[3][2] = {
    {" εκατομμύριο", " εκατομμύρια"},
    {" δισεκατομμύριο", " δισεκατομμύρια"},
    {" τρισεκατομμύριο", " τρισεκατομμύρια"},
};

// Five groups of three digits: up to 999 trillions.
constexpr double WordsLimit = 1e15;

QString Word(const char* utf8) { return QString::fromUtf8(utf8); }

// The words of one group of three digits (0 to 999) in a gender.
QString GroupWords(int group, TGender gender)
{
    const int g = int(gender) - 1;
    const int h = group / 100, t = group / 10 % 10, u = group % 10;
    QString text;
    if (t == 1 && u == 1)
        text = QStringLiteral(" ένδεκα");
    else if (t == 1 && u == 2)
        text = QStringLiteral(" δώδεκα");
    else
        text = Word(Tens[t]) + Word(Units[g][u]);
    if (h == 1)
        text.prepend(text.isEmpty() ? QStringLiteral(" εκατό") : QStringLiteral(" εκατόν"));
    else
        text.prepend(Word(Hundreds[g][h]));
    return text;
}

// Refuses what the words cannot say, rather than write an empty text.
void CheckInWordsRange(double value)
{
    if (!std::isfinite(value))
        throw VareloError(QStringLiteral("Ο αριθμός δεν μπορεί να γραφτεί ολογράφως"));
    if (std::fabs(value) >= WordsLimit)
        throw VareloError(QStringLiteral("Ο αριθμός %1 είναι πολύ μεγάλος για να γραφτεί ολογράφως· "
                                         "το όριο είναι 999.999.999.999.999")
                              .arg(FormatFloat(QStringLiteral("#,##0.##"), value)));
}

} // namespace

QString NumberInWords(TGender gender, bool firstLetterOnly, double value)
{
    CheckInWordsRange(value);
    const QString sign = value < 0 ? QStringLiteral("Μείον ") : QString();
    const double magnitude = std::fabs(value);
    const double whole = std::trunc(magnitude);
    const double fraction = magnitude - whole;

    // The fraction as digits, with the program's decimal separator: two to
    // six decimals ("0,50", "0,125").
    QString suffix;
    if (fraction != 0) {
        QString digits = FormatFloat(QStringLiteral("0.000000"), fraction);
        while (digits.size() > 4 && digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        suffix = QStringLiteral(" και ") + digits;
    }

    quint64 rest = quint64(whole);
    if (rest == 0)
        return QStringLiteral(" μηδέν") + suffix;

    // Groups of three digits from the right: units, thousands, millions,
    // billions, trillions; each puts its piece in front of the text so far.
    QString text;
    for (int index = 0; rest != 0; ++index, rest /= 1000) {
        const int group = int(rest % 1000);
        if (group == 0)
            continue;
        if (index == 0)
            text = GroupWords(group, gender);
        else if (index == 1)
            text.prepend(group == 1 ? Word(OneThousand[int(gender) - 1])
                                    : GroupWords(group, TGender::Feminine) + QStringLiteral(" χιλιάδες"));
        else
            text.prepend(group == 1 ? QStringLiteral(" ένα") + Word(Large[index - 2][0])
                                    : GroupWords(group, TGender::Neuter) + Word(Large[index - 2][1]));
    }

    if (firstLetterOnly) {
        for (QChar& c : text) {
            if (c != QLatin1Char(' ')) {
                c = GreekUpperChar(c);
                break;
            }
        }
    } else {
        for (QChar& c : text)
            c = GreekUpperChar(c);
    }
    if (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    return sign + text + suffix;
}

QString AmountInWords(double value, bool firstLetterOnly, const QString& unit)
{
    // Rounded first, so that hundredths that round up carry into the units.
    const double rounded = RoundToDecimals(value, 2);
    CheckInWordsRange(rounded);
    const qint64 cents = std::llround(rounded * 100);
    const qint64 whole = cents / 100;
    // With whole units the sign is theirs; below one unit it goes with the
    // hundredths ("μηδέν και Μείον Πενήντα λεπτά").
    const qint64 hundredths = whole != 0 ? std::llabs(cents % 100) : cents % 100;
    QString text = NumberInWords(TGender::Neuter, firstLetterOnly, double(whole));
    if (hundredths != 0)
        text += QStringLiteral(" και ") + NumberInWords(TGender::Neuter, firstLetterOnly, double(hundredths)) + unit;
    return text;
}

unsigned char GreekUpperChar(unsigned char c)
{
    switch (c) {
    case 220: return 193; // ά → Α
    case 221: return 197; // έ → Ε
    case 222: return 199; // ή → Η
    case 223:             // ί
    case 250: return 201; // ϊ → Ι
    case 242: return 211; // ς → Σ
    case 251:             // ϋ
    case 253: return 213; // ύ → Υ
    case 252: return 207; // ό → Ο
    case 254: return 217; // ώ → Ω
    default: break;
    }
    if ((c >= 225 && c <= 241) || (c >= 243 && c <= 249))
        return c - 32;
    return c;
}

QChar GreekUpperChar(QChar c)
{
    // Windows-1253 holds ά (220) to ώ (254) at their Unicode value less 0x2D0,
    // and the capitals Α (193) to Ω (217) likewise.
    constexpr char16_t Offset = 0x2D0;
    const char16_t u = c.unicode();
    if (u < u'ά' || u > u'ώ')
        return c;
    return QChar(char16_t(GreekUpperChar((unsigned char)(u - Offset)) + Offset));
}

} // namespace varelo
