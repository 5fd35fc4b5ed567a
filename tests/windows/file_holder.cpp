// Holds a file open as a virus scanner or a preview might, so that it cannot be deleted, for
// as many seconds as given or until it is ended. Prints "held" once it holds it.
//   file_holder.exe FILE [SECONDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fputs("usage: file_holder.exe FILE [SECONDS]\n", stderr);
        return 2;
    }
    // Others may read it, but neither write nor delete it.
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
        return 1;
    }
    puts("held");
    fflush(stdout);
    const DWORD seconds = argc > 2 ? wcstoul(argv[2], nullptr, 10) : 60;
    Sleep(seconds * 1000);
    CloseHandle(file);
    return 0;
}
