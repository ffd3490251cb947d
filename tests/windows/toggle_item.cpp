// SPDX-License-Identifier: GPL-3.0-or-later
// Ticks or unticks an item of a tree of check boxes in another program's
// window as a user does from the keyboard (the setup program's components):
//   toggle_item.exe TEXT [SECONDS]
// Waits (30 s unless told) for a visible tree view whose item reads TEXT,
// selects that item and presses the space bar on it. Ends with 0 once the
// item's check box changed, 1 when no such item came or it did not change.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

// The tree lives in another process: what its items say is read through a
// buffer made in that process, which the tree fills.
class RemoteItem {
public:
    explicit RemoteItem(HWND tree)
    {
        DWORD id = 0;
        GetWindowThreadProcessId(tree, &id);
        process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process)
            memory = VirtualAllocEx(process, nullptr, sizeof(Block), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteItem()
    {
        if (memory)
            VirtualFreeEx(process, memory, 0, MEM_RELEASE);
        if (process)
            CloseHandle(process);
    }
    RemoteItem(const RemoteItem&) = delete;
    RemoteItem& operator=(const RemoteItem&) = delete;

    // The item's text and its check box's state image (0 when unread).
    bool read(HWND tree, HTREEITEM item, std::wstring& text, UINT& checkImage) const
    {
        if (!memory)
            return false;
        auto* remote = static_cast<Block*>(memory);
        Block block{};
        block.item.mask = TVIF_TEXT | TVIF_STATE;
        block.item.hItem = item;
        block.item.stateMask = TVIS_STATEIMAGEMASK;
        block.item.pszText = remote->text;
        block.item.cchTextMax = static_cast<int>(std::size(block.text));
        SIZE_T moved = 0;
        if (!WriteProcessMemory(process, memory, &block, sizeof block, &moved) ||
            !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory)) ||
            !ReadProcessMemory(process, memory, &block, sizeof block, &moved))
            return false;
        block.text[std::size(block.text) - 1] = L'\0';
        text = block.text;
        checkImage = (block.item.state & TVIS_STATEIMAGEMASK) >> 12;
        return true;
    }

private:
    struct Block {
        TVITEMW item;
        wchar_t text[256];
    };
    HANDLE process = nullptr;
    void* memory = nullptr;
};

struct Found {
    HTREEITEM item = nullptr;
    UINT checkImage = 0;
};

HTREEITEM relative(HWND tree, WPARAM which, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, which, reinterpret_cast<LPARAM>(item)));
}

// Depth first, as the tree shows its items.
Found findItem(HWND tree, const RemoteItem& remote, const wchar_t* wanted)
{
    HTREEITEM item = relative(tree, TVGN_ROOT, nullptr);
    while (item) {
        std::wstring text;
        UINT image = 0;
        if (remote.read(tree, item, text, image) && text == wanted)
            return {item, image};
        HTREEITEM next = relative(tree, TVGN_CHILD, item);
        for (HTREEITEM up = item; !next && up; up = relative(tree, TVGN_PARENT, up))
            next = relative(tree, TVGN_NEXT, up);
        item = next;
    }
    return {};
}

BOOL CALLBACK findTree(HWND child, LPARAM param)
{
    wchar_t kind[64] = {};
    GetClassNameW(child, kind, static_cast<int>(std::size(kind)));
    if (!IsWindowVisible(child) || std::wcscmp(kind, WC_TREEVIEWW) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
}

BOOL CALLBACK findTreeInWindow(HWND window, LPARAM param)
{
    if (IsWindowVisible(window))
        EnumChildWindows(window, findTree, param);
    return *reinterpret_cast<HWND*>(param) == nullptr;
}

// Selects the item and presses the space bar on it; true once its check box
// shows another state.
bool toggle(HWND tree, const RemoteItem& remote, const wchar_t* wanted, const Found& found)
{
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found.item));
    // The character the space bar types: the setup program's tree acts on it,
    // not on the key itself.
    SendMessageW(tree, WM_CHAR, VK_SPACE, 0x00390001);
    for (int tries = 0; tries < 20; ++tries, Sleep(50)) {
        const Found now = findItem(tree, remote, wanted);
        if (now.item && now.checkImage != found.checkImage)
            return true;
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2 || argc > 3) {
        std::fwprintf(stderr, L"usage: toggle_item TEXT [SECONDS]\n");
        return 2;
    }
    const wchar_t* wanted = argv[1];
    const DWORD waitMs = 1000 * static_cast<DWORD>(argc > 2 ? _wtoi(argv[2]) : 30);
    for (const DWORD start = GetTickCount(); GetTickCount() - start < waitMs; Sleep(100)) {
        HWND tree = nullptr;
        EnumWindows(findTreeInWindow, reinterpret_cast<LPARAM>(&tree));
        if (!tree)
            continue;
        const RemoteItem remote(tree);
        const Found found = findItem(tree, remote, wanted);
        if (!found.item)
            continue;
        if (!toggle(tree, remote, wanted, found)) {
            std::fwprintf(stderr, L"toggle_item: \"%ls\" did not change\n", wanted);
            return 1;
        }
        std::wprintf(L"toggled \"%ls\"\n", wanted);
        return 0;
    }
    std::fwprintf(stderr, L"toggle_item: no tree showing \"%ls\" came\n", wanted);
    return 1;
}
