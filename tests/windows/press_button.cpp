// SPDX-License-Identifier: GPL-3.0-or-later
// Presses a button in another program's window as a user would, for tests
// that drive a real dialog (the setup program's pages and message boxes):
//   press_button.exe TEXT ID [SECONDS]
// Waits (30 s unless told) for a visible top-level window that shows TEXT, in
// its title or in any control, and has a visible, enabled button with the
// control ID (1 OK or Next, 2 Cancel, 4 Retry), then presses it; ID 0 presses
// nothing, it only waits for the window. Ends with 0 once done, 1 when no such
// window came.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

// Another process's control answers WM_GETTEXT, where GetWindowText would
// give only a top-level window's title.
std::wstring textOf(HWND window)
{
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                        &copied);
    return text;
}

struct Search {
    const wchar_t* text;
    int id;
    HWND found = nullptr;
    bool shown = false;
};

BOOL CALLBACK findText(HWND child, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    search->shown = IsWindowVisible(child) && textOf(child).find(search->text) != std::wstring::npos;
    return !search->shown;
}

BOOL CALLBACK findWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(window))
        return TRUE;
    HWND button = search->id ? GetDlgItem(window, search->id) : nullptr;
    if (search->id && (!button || !IsWindowVisible(button) || !IsWindowEnabled(button)))
        return TRUE;
    search->shown = textOf(window).find(search->text) != std::wstring::npos;
    if (!search->shown)
        EnumChildWindows(window, findText, param);
    if (search->shown)
        search->found = window;
    return !search->shown;
}

// What a click on the button sends its dialog.
void press(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || argc > 4) {
        std::fwprintf(stderr, L"usage: press_button TEXT ID [SECONDS]\n");
        return 2;
    }
    Search search{argv[1], _wtoi(argv[2])};
    const DWORD waitMs = 1000 * static_cast<DWORD>(argc > 3 ? _wtoi(argv[3]) : 30);
    for (const DWORD start = GetTickCount(); GetTickCount() - start < waitMs; Sleep(100)) {
        search.found = nullptr;
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            continue;
        if (search.id)
            press(search.found, search.id);
        std::wprintf(L"%ls \"%ls\"\n", search.id ? L"pressed in" : L"found", textOf(search.found).c_str());
        return 0;
    }
    std::fwprintf(stderr, L"press_button: no window showing \"%ls\" with button %d came\n", search.text, search.id);
    return 1;
}
