/*
 * Ends the process through qFatal, naming the service nobody installed.
 */
#include "core/shared_instance.h"

#include <QtGlobal>

void reportMissingSharedInstance(const char *name)
{
    qFatal("%s::instance() was asked for before the composition root made one", name);
}
