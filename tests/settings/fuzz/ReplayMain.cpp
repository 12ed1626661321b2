// Runs a fuzz target over the files of its corpus (folders or single files as arguments), so that
// the corpus is replayed in every build; a failed check aborts with the file named.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int gelezen = 0;
    for (int a = 1; a < argc; ++a) {
        const QString pad = QFile::decodeName(argv[a]);
        QStringList bestanden;
        if (QFileInfo(pad).isDir()) {
            for (const QFileInfo& f : QDir(pad).entryInfoList(QDir::Files, QDir::Name)) bestanden << f.filePath();
        } else {
            bestanden << pad;
        }
        for (const QString& b : bestanden) {
            QFile f(b);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(b));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(b));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++gelezen;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", gelezen);
    return gelezen > 0 ? 0 : 1;
}
