// The MSI's own actions. Before it changes anything: while Ventarion runs (it holds a mutex
// named after its application id, as the NSIS installer knows), neither an installation nor
// a removal goes ahead; the running program is named, as the NSIS installer names it, and
// Windows Installer ends with status 1603 and nothing changed. Once installed: the uninstall
// entry's EstimatedSize from ARPSIZE, which Windows computes itself and Wine leaves at 0.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>

extern "C" __declspec(dllexport) UINT __stdcall RefuseWhileRunning(MSIHANDLE install)
{
    HANDLE running = OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\" VENTARION_APP_ID);
    if (!running)
        return ERROR_SUCCESS;
    CloseHandle(running);
    wchar_t remove[16] = L"";
    DWORD size = sizeof remove / sizeof *remove;
    MsiGetPropertyW(install, L"REMOVE", remove, &size);
    const wchar_t* message =
        lstrcmpiW(remove, L"ALL") == 0
            ? L"" VENTARION_NAME L" wird gerade ausgeführt. Die Deinstallation wird abgebrochen; "
              L"es wurde nichts geändert."
            : L"" VENTARION_NAME L" wird gerade ausgeführt. Die Installation wird abgebrochen; "
              L"es wurde nichts geändert.";
    const MSIHANDLE record = MsiCreateRecord(1);
    MsiRecordSetStringW(record, 0, message);
    MsiProcessMessage(install, INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR), record);
    MsiCloseHandle(record);
    return ERROR_INSTALL_FAILURE;
}

extern "C" __declspec(dllexport) UINT __stdcall RecordEstimatedSize(MSIHANDLE install)
{
    wchar_t product[40] = L"";
    DWORD size = sizeof product / sizeof *product;
    wchar_t kib[16] = L"";
    DWORD kibSize = sizeof kib / sizeof *kib;
    if (MsiGetPropertyW(install, L"ProductCode", product, &size) != ERROR_SUCCESS ||
        MsiGetPropertyW(install, L"ARPSIZE", kib, &kibSize) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    DWORD value = 0;
    for (const wchar_t* digit = kib; *digit >= L'0' && *digit <= L'9'; ++digit)
        value = value * 10 + static_cast<DWORD>(*digit - L'0');
    wchar_t key[128] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    lstrcatW(key, product);
    HKEY entry = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &entry) ==
        ERROR_SUCCESS) {
        RegSetValueExW(entry, L"EstimatedSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
        RegCloseKey(entry);
    }
    return ERROR_SUCCESS; // a missing size is no reason to undo the installation
}
