"""What the Windows test scripts share: checks that gather their failures, each with what was
expected and what was seen, so that one run reports every fault it finds.

    check = Checks()
    check(size > 0, "a file that is not empty", size)
    ...
    return check.report()
"""


class Checks:
    def __init__(self):
        self.failures = []

    def __call__(self, condition, expected, seen):
        """Records a failure when condition is false; returns the condition."""
        if not condition:
            self.failures.append(f"expected {expected}, saw {seen!r}")
        return bool(condition)

    def fail(self, message):
        self.failures.append(message)

    def report(self):
        """Prints every failure; the script's exit status."""
        for failure in self.failures:
            print("FAIL:", failure)
        return 1 if self.failures else 0
