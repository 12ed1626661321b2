// The yardstick for the batch conversion: a plain program that does the work the real one does with a
// generated ING export and MT940 dialect 5, and nothing more. It reads the file, splits the quoted fields
// (doubled quotes become one), parses the amount into cents ("1,5" is 150 cents), checks the date on the
// calendar, skips rows without an amount, sorts by date and writes the statement: the header lines, the
// opening balance, per row the :61: line with its reference, the /TRCD/ line and the structured :86: text
// (party, BIC from the bank code, name, description with single blanks, "/" and ":" replaced, wrapped at
// 65 characters), then the closing balances and the summary line.
// Usage: kastrel_baseline <in.csv> <out.sta>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Rij {
    int datum = 0;  // yyyymmdd
    long long cent = 0;
    bool bij = false;
    std::string tegrek, naam, omschr;
};

// Splits one line on commas outside double quotes; the quotes go, a doubled quote inside becomes one.
void splits(std::string_view regel, std::vector<std::string>& velden) {
    velden.clear();
    std::string veld;
    bool binnen = false;
    for (size_t i = 0; i < regel.size(); ++i) {
        const char c = regel[i];
        if (c == '"') {
            if (binnen && i + 1 < regel.size() && regel[i + 1] == '"') {
                veld += '"';
                ++i;
            } else {
                binnen = !binnen;
            }
        } else if (c == ',' && !binnen) {
            velden.push_back(veld);
            veld.clear();
        } else {
            veld += c;
        }
    }
    velden.push_back(veld);
}

// "12,34", "1,5", "-7" or "3.25" in cents; false for anything else.
bool centen(std::string_view s, long long& uit) {
    size_t i = 0;
    bool min = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) min = s[i++] == '-';
    long long heel = 0;
    int cijfers = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++cijfers) heel = heel * 10 + (s[i] - '0');
    long long frac = 0;
    int decimalen = 0;
    if (i < s.size() && (s[i] == ',' || s[i] == '.')) {
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9' && decimalen < 2; ++i, ++decimalen)
            frac = frac * 10 + (s[i] - '0');
    }
    if (i != s.size() || cijfers + decimalen == 0) return false;
    if (decimalen == 1) frac *= 10;
    uit = (heel * 100 + frac) * (min ? -1 : 1);
    return true;
}

// yyyymmdd of an existing day.
bool datum(std::string_view s, int& uit) {
    if (s.size() != 8) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    const int j = v / 10000, m = v / 100 % 100, d = v % 100;
    static const int dagen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    const bool schrikkel = (j % 4 == 0 && j % 100 != 0) || j % 400 == 0;
    if (d > dagen[m - 1] + (m == 2 && schrikkel)) return false;
    uit = v;
    return true;
}

// Trimmed, runs of blanks as one, "/" as "*" and ":" as ".".
std::string schoon(std::string_view s) {
    std::string uit;
    bool blank = false;
    for (char c : s) {
        if (c == ' ') {
            blank = !uit.empty();
            continue;
        }
        if (blank) uit += ' ';
        blank = false;
        uit += c == '/' ? '*' : c == ':' ? '.' : c;
    }
    return uit;
}

// The BIC of a Dutch IBAN from its bank code.
std::string bic(std::string_view iban) {
    static const std::pair<const char*, const char*> banken[] = {
        {"ABNA", "ABNANL2A"}, {"INGB", "INGBNL2A"}, {"RABO", "RABONL2U"}, {"SNSB", "SNSBNL2A"},
        {"ASNB", "ASNBNL21"}, {"TRIO", "TRIONL2U"}, {"KNAB", "KNABNL2H"}, {"BUNQ", "BUNQNL2A"}};
    if (iban.size() < 8 || iban.substr(0, 2) != "NL") return {};
    for (const auto& [code, b] : banken)
        if (iban.substr(4, 4) == code) return b;
    return {};
}

std::string bedrag(long long c) {
    if (c < 0) c = -c;
    char buf[32];
    return std::string(buf, size_t(std::snprintf(buf, sizeof buf, "%lld,%02lld", c / 100, c % 100)));
}

std::string yymmdd(int d) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06d", d % 1000000);
    return buf;
}

// A text as lines of at most 65 characters; a later line that would begin with a tag character
// begins with a blank instead.
void gewikkeld(std::string& uit, std::string_view t) {
    for (size_t i = 0; i < t.size(); i += 65) {
        std::string_view stuk = t.substr(i, 65);
        if (i > 0 && (stuk[0] == ':' || stuk[0] == '-' || stuk[0] == '{')) {
            uit += ' ';
            stuk.remove_prefix(1);
        }
        uit.append(stuk).append("\r\n");
    }
}

std::string balans(const char* tag, long long c, int d) {
    return std::string(tag) + (c > 0 ? "C" : "D") + yymmdd(d) + "EUR" + bedrag(c) + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Rij> rijen;
    std::vector<std::string> velden;
    std::string rekening;
    std::string_view rest(data);
    bool kop = true;
    while (!rest.empty()) {
        const size_t eind = rest.find('\n');
        std::string_view regel = rest.substr(0, eind);
        rest = eind == std::string_view::npos ? std::string_view() : rest.substr(eind + 1);
        if (!regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
        if (kop) {
            kop = false;
            continue;
        }
        splits(regel, velden);
        if (velden.size() < 9) continue;
        Rij r;
        if (!datum(velden[0], r.datum) || !centen(velden[6], r.cent) || r.cent == 0) continue;
        r.bij = velden[5] == "Bij";
        if (rekening.empty()) rekening = velden[2];
        r.tegrek = velden[3];
        r.naam = velden[1];
        r.omschr = velden[8];
        rijen.push_back(std::move(r));
    }
    std::stable_sort(rijen.begin(), rijen.end(), [](const Rij& a, const Rij& b) { return a.datum < b.datum; });

    std::string uit;
    uit.reserve(rijen.size() * 200 + 1024);
    if (!rijen.empty()) {
        const std::time_t nu = std::time(nullptr);
        char vandaag[8];
        std::strftime(vandaag, sizeof vandaag, "%y%m%d", std::localtime(&nu));
        uit += "{1:F01INGBNL2ABXXX0000000000}\r\n{2:I940INGBNL2AXXXN}\r\n{4:\r\n";
        uit += std::string(":20:P") + vandaag + "000000001\r\n";
        uit += ":25:" + rekening + "EUR\r\n:28C:00000\r\n";
        uit += balans(":60F:", 0, rijen.front().datum);
    }
    long long saldo = 0, somDebet = 0, somCredit = 0;
    int debet = 0, credit = 0, vorigeDatum = 0, volgnummer = 0;
    char buf[128];
    for (const Rij& r : rijen) {
        volgnummer = r.datum == vorigeDatum ? volgnummer + 1 : 1;
        vorigeDatum = r.datum;
        const long long c = r.cent < 0 ? -r.cent : r.cent;
        const bool bij = r.bij != (r.cent < 0);
        (bij ? credit : debet) += 1;
        (bij ? somCredit : somDebet) += c;
        saldo += bij ? c : -c;
        const int d = r.datum % 1000000;
        const int n = std::snprintf(buf, sizeof buf, ":61:%06d%04d%s%lld,%02lldNTRFNONREF//%06d%08d\r\n", d,
                                    d % 10000, bij ? "C" : "D", c / 100, c % 100, d, volgnummer);
        uit.append(buf, size_t(n));
        uit += "/TRCD/00100/\r\n";
        std::string tekst = ":86:/CNTP/" + schoon(r.tegrek) + "/" + bic(r.tegrek) + "/" + schoon(r.naam) +
                            "///REMI/USTD//" + schoon(r.omschr) + "/";
        if (tekst.size() > 390) tekst = tekst.substr(0, 389) + "/";
        gewikkeld(uit, tekst);
    }
    if (!rijen.empty()) {
        const int laatste = rijen.back().datum;
        uit += balans(":62F:", saldo, laatste);
        uit += balans(":64:", saldo, laatste);
        uit += balans(":65:", saldo, laatste);
        uit += balans(":65:", saldo, laatste);
        uit += ":86:/SUM/" + std::to_string(debet) + "/" + std::to_string(credit) + "/" + bedrag(somDebet) + "/" +
               bedrag(somCredit) + "/\r\n-}\r\n";
    }
    FILE* f = std::fopen(argv[2], "wb");
    if (!f) return 1;
    std::fwrite(uit.data(), 1, uit.size(), f);
    return std::fclose(f) == 0 ? 0 : 1;
}
