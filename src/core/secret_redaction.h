#pragma once

#include <QString>

// True for names of values that must never reach a log: PINs, passwords, access codes.
// Matches "pin", "PIN", "STA_PWD", "adminPassword", "access_code", "secret" and the like.
bool isSecretName(const QString &name);

// Masks the values of secret-named members in JSON-like or "key: value" text:
// {"STA_PWD":"abc"} -> {"STA_PWD":"***"}, "pin: 1234" -> "pin: ***". Text without such members
// comes back unchanged (and cheaply: a quick scan decides whether the pattern runs at all).
QString redactSecrets(const QString &text);
