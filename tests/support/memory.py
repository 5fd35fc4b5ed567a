"""What a process holds in memory, as Linux's /proc/<pid>/status gives it, in KiB: for the
tests and benchmarks that measure the program's memory (e2e/paste_memory.py,
e2e/tight_memory.py, bench/wine_memory.py). They find it as they find xsession.py."""

import time

from xsession import Failure


def status_kib(pid, field):
    """The process's figure of that name ("VmRSS", "VmPeak") in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise Failure(f"no {field} in /proc/{pid}/status")


def resident_kib(pid):
    """The memory the process holds now."""
    return status_kib(pid, "VmRSS")


def peak_kib(pid):
    """The most address space the process has had."""
    return status_kib(pid, "VmPeak")


def settled_kib(pid, within=64, timeout=5.0, pause=0.2):
    """The memory the process holds once two reads a pause apart agree to within `within` KiB;
    the last read once `timeout` seconds have passed without."""
    deadline = time.monotonic() + timeout
    last = resident_kib(pid)
    while time.monotonic() < deadline:
        time.sleep(pause)
        now = resident_kib(pid)
        if abs(now - last) <= within:
            return now
        last = now
    return last
