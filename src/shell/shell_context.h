#pragma once

#include "shell/support_contact.h"

class PlayerDataExchange;
class ShellSettings;
class StartupDatabase;
class ThemeService;

// The services the shell's screens work with, made once by the composition root (main) and
// installed here; tests install their own. The screens' state objects read it when they are made.
struct ShellContext
{
    ShellSettings *settings = nullptr;
    StartupDatabase *database = nullptr;
    PlayerDataExchange *dataExchange = nullptr;
    ThemeService *theme = nullptr;
    SupportContact contact = SupportContact::defaults();

    static ShellContext &current();
};
