// Starts an owner-only file write, reports when half the new content is in the file being
// written, and waits to be killed: the backup test kills it there.

#include "core/private_files.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <cstdio>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    PrivateFiles::writeWhole(QString::fromLocal8Bit(argv[1]), [](QIODevice &device) {
        const QByteArray half(1 << 20, 'x');
        device.write(half);
        if (auto *file = qobject_cast<QFileDevice *>(&device))
            file->flush();
        std::puts("half written");
        std::fflush(stdout);
        for (;;)
            pause(); // until the kill
    });
    return 0;
}
