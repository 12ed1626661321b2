// The yardstick for the batch conversion: a plain program that does the least the real one must do
// with a generated ING export (read, split quoted fields, parse date and amount, sort by date, write a
// :61: and a wrapped :86: line per row). Usage: kastrel_baseline <in.csv> <out.sta>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Rij {
    int datum = 0;     // yyyymmdd
    long long cent = 0;
    bool bij = false;
    std::string tekst;
};

// Splits one line on commas, outside double quotes; the quotes are dropped.
void splits(std::string_view regel, std::vector<std::string_view>& velden) {
    velden.clear();
    size_t begin = 0;
    bool binnen = false;
    for (size_t i = 0; i <= regel.size(); ++i) {
        if (i < regel.size() && regel[i] == '"') binnen = !binnen;
        else if (i == regel.size() || (regel[i] == ',' && !binnen)) {
            std::string_view v = regel.substr(begin, i - begin);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            velden.push_back(v);
            begin = i + 1;
        }
    }
}

long long centen(std::string_view s) {
    long long c = 0;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') c = c * 10 + (ch - '0');
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Rij> rijen;
    std::vector<std::string_view> velden;
    std::string_view rest(data);
    bool kop = true;
    while (!rest.empty()) {
        size_t eind = rest.find('\n');
        std::string_view regel = rest.substr(0, eind);
        rest = eind == std::string_view::npos ? std::string_view() : rest.substr(eind + 1);
        if (!regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
        if (kop) { kop = false; continue; }
        splits(regel, velden);
        if (velden.size() < 9) continue;
        Rij r;
        r.datum = int(centen(velden[0]));
        r.cent = centen(velden[6]);
        r.bij = velden[5] == "Bij";
        r.tekst.append(velden[1]).append(" ").append(velden[3]).append(" ").append(velden[8]);
        rijen.push_back(std::move(r));
    }
    std::stable_sort(rijen.begin(), rijen.end(), [](const Rij& a, const Rij& b) { return a.datum < b.datum; });
    std::string uit;
    uit.reserve(rijen.size() * 160);
    char buf[96];
    for (const Rij& r : rijen) {
        const int d = r.datum % 1000000;
        const int n = std::snprintf(buf, sizeof buf, ":61:%06d%04d%s%lld,%02lldNTRFNONREF\r\n", d, d % 10000,
                                    r.bij ? "C" : "D", r.cent / 100, r.cent % 100);
        uit.append(buf, size_t(n));
        uit.append(":86:");
        for (size_t i = 0; i < r.tekst.size(); i += 65) {
            if (i) uit.append("\r\n");
            uit.append(r.tekst, i, 65);
        }
        uit.append("\r\n");
    }
    FILE* f = std::fopen(argv[2], "wb");
    if (!f) return 1;
    std::fwrite(uit.data(), 1, uit.size(), f);
    return std::fclose(f) == 0 ? 0 : 1;
}
