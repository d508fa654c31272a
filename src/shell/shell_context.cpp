/*
 * Keeps the one ShellContext of the process, made on the first call.
 */
#include "shell/shell_context.h"

ShellContext &ShellContext::current()
{
    static ShellContext context;
    return context;
}
