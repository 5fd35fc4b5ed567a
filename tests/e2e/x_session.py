"""What the scripts that drive the real window under X share: waiting on a condition with a
deadline, the processes a script starts (stopped again by process id), and an X server of its
own."""

import os
import shutil
import subprocess
import tempfile
import time

SKIPPED = 77
TIMEOUT = 15.0


class Failure(Exception):
    pass


def wait_for(what, probe, done=bool, timeout=TIMEOUT):
    """Reads probe() until done(value) holds; returns that value. A wait that runs out says
    what it waited for and the last value it read (or the last error, while the tree changed
    under it)."""
    deadline = time.monotonic() + timeout
    last = "nothing read"
    while True:
        try:
            value = probe()
            if done(value):
                return value
            last = f"last read {value!r}"
        except Failure:
            raise
        except Exception as error:  # what is read changes under us while the program works
            last = f"last error {error!r}"
            if os.environ.get("VENTARION_E2E_DUMP"):
                print(f"while waiting for {what}: {error!r}")
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what} ({last})")
        time.sleep(0.05)


class Session:
    """The processes a script starts, stopped in reverse order, and a runtime folder."""

    def __init__(self, prefix="ventarion-e2e-"):
        self.processes = []
        self.runtime = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.runtime, 0o700)

    def start(self, args, env=None, **kwargs):
        process = subprocess.Popen(args, env=env, **kwargs)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        shutil.rmtree(self.runtime, ignore_errors=True)


def read_line(fd):
    """The first line written into a pipe. The X server writes its display number and the
    line's end apart, and ends when the second write finds the pipe closed."""
    line = b""
    while not line.endswith(b"\n"):
        chunk = os.read(fd, 32)
        if not chunk:
            break
        line += chunk
    return line.decode().strip()


def start_x_server(session, screen="1024x768"):
    """An X server of the given size on a free display that answers; returns its display
    name."""
    log = os.path.join(session.runtime, "xvfb.log")
    for _ in range(3):
        read_end, write_end = os.pipe()
        with open(log, "w") as errors:
            server = session.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                    f"{screen}x24", "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                                   stderr=errors)
        os.close(write_end)
        number = read_line(read_end)
        os.close(read_end)
        if not number:
            continue
        display = ":" + number
        env = dict(os.environ, DISPLAY=display)
        try:
            wait_for(f"the X server on {display}", lambda: server.poll() is None and subprocess.run(
                ["xdotool", "getdisplaygeometry"], env=env, capture_output=True).returncode == 0,
                timeout=5)
            return display
        except Failure:
            server.kill()
    with open(log) as errors:
        raise Failure(f"Xvfb did not start: {errors.read()!r}")
