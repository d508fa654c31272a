// libFuzzer target: the player-file reader as the import runs it on a picked file's bytes (bounded
// JSON decoding, the Orvane history conversion, the player id and the whole document's reading),
// fed with arbitrary bytes. Nothing is stored: the reader checks a file before any write.
#include "exchange/import_document.h"
#include "exchange/orvane_import_service.h"
#include "fuzz_application.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("player_file_fuzzer");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    nlohmann::ordered_json document;
    try {
        document = ImportDocument::decode(bytes);
        if (OrvaneImportService::isOrvaneFormat(document)) {
            const OrvaneImportService::Identity identity{QStringLiteral("1700000000000"), QStringLiteral("1234"),
                                                         QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
            document = OrvaneImportService::convertToTxplayerFormat(document, identity);
        }
    } catch (const std::exception &) {
        return 0; // refused with its reason, as the import refuses it
    }
    try {
        ImportDocument::playerId(document);
    } catch (const std::exception &) {
    }
    try {
        ImportDocument::read(document);
    } catch (const std::exception &) {
    }
    return 0;
}
