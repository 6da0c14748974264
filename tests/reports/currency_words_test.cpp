// The currency-words lookup feeding amounts in words, on catalogs with and
// without the fractional unit's columns, and `kvf words` on such catalogs.

#include "../catalog/catalog_fixture.h"
#include "catalog/catalog_lookups.h"
#include "reports/amount_in_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace kvf {
namespace {

class CurrencyWordsTest : public CatalogFixture {
protected:
    // Returns "no currency" when GetCurrencyWords finds no row for the id. Otherwise the looked-up
    // words are converted by CurrencyNames and passed to AmountInWords.
    std::string words(int currency, const char* amount) {
        CatalogLookups lookups(dm_);
        CurrencyWords names;
        if (!lookups.GetCurrencyWords(currency, names))
            return "no currency";
        return AmountInWords(CurrencyNames(names), *Money::Parse(amount));
    }

#ifdef KVF_CLI
    // `kvf words` on this catalog: its output, or its status when it fails.
    std::string cli(const std::string& amount, int currency) {
        // The catalog path is put in single quotes, and 2>&1 joins the error stream to the output,
        // so a failing run's message can be checked.
        const std::string command = std::string(KVF_CLI) + " words " + amount + " --currency " +
                                    std::to_string(currency) + " --catalog '" + folders_.Catalog + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[512];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        const int status = pclose(pipe);
        // WEXITSTATUS extracts the exit code from the status pclose returns. A failure comes back
        // as "status N: " followed by the output.
        return status == 0 ? output : "status " + std::to_string(WEXITSTATUS(status)) + ": " + output;
    }
#endif
};

TEST_F(CurrencyWordsTest, FractionalUnitsAndEveryDecAreRead) {
    // Currency 1 is roubles with kopecks. Currency 2 is a neuter unit with masculine cents.
    // Currency 5 has Dec -1 and empty fractional names.
    Sql("INSERT INTO Currency (ID, Name, Value, Dec, Nominative, Genitive, GenitivePlural, Gender, "
        "DecNominative, DecGenitive, DecGenitivePlural, DecGender) VALUES "
        "(1,'руб.',1,2,'рубль','рубля','рублей',0,'копейка','копейки','копеек',1),"
        "(2,'EUR',98,2,'евро','евро','евро',2,'цент','цента','центов',0),"
        "(5,'у.е.',1,-1,'рубль','рубля','рублей',0,'','','',0)");
    OpenAll();
    struct Case {
        const char* name;
        int currency;
        const char* amount;
        const char* expected;
    };
    const Case cases[] = {
        {"kopecks after roubles", 1, "1234.12", "Одна тысяча двести тридцать четыре рубля 12 копеек"},
        {"one kopeck is feminine and singular", 1, "2.01", "Два рубля 01 копейка"},
        {"cents", 2, "21.22", "Двадцать одно евро 22 цента"},
        {"a negative Dec is a currency without a fraction", 5, "20.6", "Двадцать один рубль"},
        {"an unknown currency", 9, "1", "no currency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, words(c.currency, c.amount));
    }
#ifdef KVF_CLI
    EXPECT_EQ("Двадцать один рубль\n", cli("20.6", 5));
    // Currency 9 is absent, so the command must exit with 1 and name the missing currency.
    EXPECT_EQ(0u, cli("1", 9).find("status 1: kvf words: no currency 9"));
#endif
}

TEST_F(CurrencyWordsTest, CatalogsWithoutTheFractionalColumnsStillWork) {
    // Rebuilds Currency with only the eight older columns and no Dec… name columns. The lookup
    // must still give the fraction's digits, without a unit word for them.
    Sql("DROP TABLE Currency");
    Sql("CREATE TABLE Currency (ID INT16, Name TEXT(5), Value DECIMAL(4), Dec INT16, Nominative TEXT(35), "
        "Genitive TEXT(35), GenitivePlural TEXT(35), Gender INT16)");
    Sql("INSERT INTO Currency VALUES (1,'руб.',1,2,'рубль','рубля','рублей',0)");
    OpenAll();
    EXPECT_EQ("Одна тысяча двести тридцать четыре рубля 56", words(1, "1234.56"));
}

} // namespace
} // namespace kvf
