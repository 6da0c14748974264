/*
 * Writes the magnitude of a Money amount in Russian words. After rounding to the currency's
 * decimals, the whole part is split into groups of three digits from trillions down. Each group is
 * spelled by appendThreeDigits and followed by the group name chosen from the group's last value.
 * The unit name follows by the same rule, then the fraction as zero-padded digits and its own unit
 * name. Words are joined by single spaces, empty ones skipped, and the first letter is
 * upper-cased.
 */
#include "reports/amount_in_words.h"

#include "base/error.h"
#include "base/text.h"
#include "catalog/catalog_lookups.h"

#include <cstdint>
#include <vector>

namespace kvf {

namespace {

// Entries 1 and 2 stay empty because unitWord gives their gendered forms. Entries 10 to 19 are
// whole words, used when the tens digit is 0 or 1.
constexpr const char* kUnits[] = {"",
                                  "",
                                  "",
                                  "три",
                                  "четыре",
                                  "пять",
                                  "шесть",
                                  "семь",
                                  "восемь",
                                  "девять",
                                  "десять",
                                  "одиннадцать",
                                  "двенадцать",
                                  "тринадцать",
                                  "четырнадцать",
                                  "пятнадцать",
                                  "шестнадцать",
                                  "семнадцать",
                                  "восемнадцать",
                                  "девятнадцать"};
constexpr const char* kTens[] = {"",          "",           "двадцать",  "тридцать",    "сорок",
                                 "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
constexpr const char* kHundreds[] = {"",        "сто",      "двести",  "триста",    "четыреста",
                                     "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};

struct GroupNames {
    const char* forms[3];
};
constexpr GroupNames kTrillions{{"триллион", "триллиона", "триллионов"}};
constexpr GroupNames kBillions{{"миллиард", "миллиарда", "миллиардов"}};
constexpr GroupNames kMillions{{"миллион", "миллиона", "миллионов"}};
constexpr GroupNames kThousands{{"тысяча", "тысячи", "тысяч"}};

constexpr int kMasculine = 0;
constexpr int kFeminine = 1;

// Any gender other than the two named gets the neuter form for one and the masculine form for two.
const char* unitWord(int u, int gender) {
    if (u == 1)
        return gender == kMasculine ? "один" : gender == kFeminine ? "одна" : "одно";
    if (u == 2)
        return gender == kFeminine ? "две" : "два";
    return kUnits[u];
}

// The words of n (0..999) appended to `words`; gives the last value L (0..19)
// that chooses the form of the name after them.
int appendThreeDigits(std::vector<std::string>& words, int n, int gender) {
    const int h = n / 100;
    const int t = (n - 100 * h) / 10;
    // For 11 to 19 the unit carries the teen: 215 gives h 2, t 1, u 15, so the words are двести
    // пятнадцать and the name after them takes the plural.
    const int u = t <= 1 ? n - 100 * h : n - 100 * h - 10 * t;
    if (h > 0)
        words.emplace_back(kHundreds[h]);
    if (t > 1)
        words.emplace_back(kTens[t]);
    if (u > 0)
        words.emplace_back(unitWord(u, gender));
    return u;
}

// 1 gives the singular and 2 to 4 the few form; everything else, including 0 and 11 to 19, takes
// the plural. 21 ends in u 1 and so takes the singular.
int formIndex(int last) {
    if (last == 1)
        return 0;
    if (last >= 2 && last <= 4)
        return 1;
    return 2;
}

const std::string& nameByLast(int last, const std::string& one, const std::string& few,
                              const std::string& many) {
    const int form = formIndex(last);
    return form == 0 ? one : form == 1 ? few : many;
}

std::string digits(std::uint64_t k, int dec) {
    // One decimal is one digit wide, two to four are as wide as Dec, and more are padded to two.
    int width = dec == 1 ? 1 : dec <= 4 ? dec : 2;
    std::string text = std::to_string(k);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width - static_cast<int>(text.size())), '0');
    return text;
}

std::string upperFirst(const std::string& text) {
    if (text.empty())
        return text;
    std::size_t length = 1;
    // Skips UTF-8 continuation bytes so that the whole first character is upper-cased, two bytes
    // for a Cyrillic letter.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return AnsiUpperCase(text.substr(0, length)) + text.substr(length);
}

} // namespace

// Copies the catalog's words field by field into the names the conversion uses.
TCurrencyNames CurrencyNames(const CurrencyWords& words) {
    TCurrencyNames names;
    names.Nominative = words.Nominative;
    names.Genitive = words.Genitive;
    names.GenitivePlural = words.GenitivePlural;
    names.Gender = words.Gender;
    names.DecNominative = words.DecNominative;
    names.DecGenitive = words.DecGenitive;
    names.DecGenitivePlural = words.DecGenitivePlural;
    names.DecGender = words.DecGender;
    names.Dec = words.Dec;
    return names;
}

std::string AmountInWords(const TCurrencyNames& names, Money amount) {
    // Raw counts ten-thousandths of a unit, as the split below shows, so this bound is
    // 999999999999999 units.
    constexpr std::uint64_t kLargest = 9999999999999990000ULL;
    // The words state the amount as the figure beside them shows it: 2.995
    // shown as 3.00 is three units and no fraction, not two units and 100.
    try {
        amount = amount.Rounded(names.Dec);
    } catch (const KvfError&) {
        // Rounding up past the end of the range: the amount is written as it is.
    }
    const std::int64_t raw = amount.Raw();
    // Negated in unsigned arithmetic, which also holds the most negative raw value.
    const std::uint64_t v = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    if (v > kLargest)
        return "";
    const std::uint64_t fraction = v % 10000;
    std::uint64_t whole = v / 10000;

    std::vector<std::string> words;
    struct Group {
        std::uint64_t divisor;
        const GroupNames& names;
        int gender;
    };
    // Thousands are feminine (одна тысяча, две тысячи) and the larger groups masculine. For
    // 2500000 the millions group writes два миллиона and leaves 500000.
    const Group groups[] = {{1000000000000ULL, kTrillions, kMasculine},
                            {1000000000ULL, kBillions, kMasculine},
                            {1000000ULL, kMillions, kMasculine},
                            {1000ULL, kThousands, kFeminine}};
    for (const Group& group : groups) {
        const std::uint64_t value = whole / group.divisor;
        whole -= value * group.divisor;
        if (value > 0) {
            const int last = appendThreeDigits(words, static_cast<int>(value), group.gender);
            words.emplace_back(group.names.forms[formIndex(last)]);
        }
    }

    int last = 0;
    // With no whole units left, the name after the groups takes the plural: 1000 writes одна
    // тысяча and then the plural unit name.
    if (whole > 0 || fraction > 0)
        last = appendThreeDigits(words, static_cast<int>(whole), names.Gender);
    else if (words.empty())
        words.emplace_back("ноль");
    words.push_back(nameByLast(last, names.Nominative, names.Genitive, names.GenitivePlural));

    if (names.Dec > 0) {
        std::uint64_t scale = 1;
        // Capped at 18 factors so the scale fits in 64 bits.
        for (int i = 0; i < names.Dec && i < 18; ++i)
            scale *= 10;
        // fraction x 10^Dec / 10000, halves up; exact when Dec >= 4.
        const std::uint64_t k =
            names.Dec >= 4 ? fraction * (scale / 10000) : (fraction * scale + 5000) / 10000;
        // With Dec 2 and fraction 5600 (0.56), k is (5600*100+5000)/10000 = 56, written as 56.
        words.push_back(digits(k, names.Dec));
        int decLast = last;
        // With two or more decimals, the fraction's name follows its own last value in its own
        // gender, so 56 takes the plural. With one decimal it follows the whole part's last value.
        if (names.Dec >= 2) {
            std::vector<std::string> unused;
            decLast = appendThreeDigits(unused, static_cast<int>(k % 1000), names.DecGender);
        }
        words.push_back(nameByLast(decLast, names.DecNominative, names.DecGenitive, names.DecGenitivePlural));
    }

    std::string text;
    for (const std::string& word : words) {
        // Currency names may be empty; they are dropped here rather than leaving double spaces.
        if (word.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return upperFirst(Trim(text));
}

} // namespace kvf
