"""The report's contenders as child processes: started in a session of their own, measured
through /proc (summed PSS, anonymous memory), and ended with every process they started."""

import os
import signal
import subprocess
import time


def _stat_fields(pid: int) -> tuple[str, int, int] | None:
    """(state, parent, session) of PID, or None when it is gone."""
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as stat:
            text = stat.read()
    except OSError:
        return None
    # The command name may hold spaces and parentheses; the fields resume after the last ")".
    fields = text[text.rfind(")") + 2:].split()
    return fields[0], int(fields[1]), int(fields[3])


def _alive(pid: int) -> bool:
    fields = _stat_fields(pid)
    return fields is not None and fields[0] != "Z"


def process_tree(root: int) -> list[int]:
    """ROOT, its descendants, and every process of its session (a helper that was handed
    over to the namespace's init still belongs to the contender)."""
    links = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            fields = _stat_fields(int(name))
            if fields:
                links[int(name)] = fields[1:]
    tree = [root]
    for pid in tree:
        tree.extend(child for child, (parent, _) in links.items() if parent == pid and child not in tree)
    tree.extend(pid for pid, (_, session) in links.items() if session == root and pid not in tree)
    return tree


def _rollup(pid: int) -> dict[str, int]:
    values = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup", encoding="utf-8") as rollup:
            for line in rollup:
                parts = line.split()
                if len(parts) == 3 and parts[2] == "kB":
                    values[parts[0].rstrip(":")] = int(parts[1])
    except OSError:
        pass
    return values


def _name(pid: int) -> str:
    try:
        with open(f"/proc/{pid}/comm", encoding="utf-8", errors="replace") as comm:
            return comm.read().strip()
    except OSError:
        return "?"


def memory_of(pids: list[int]) -> list[dict]:
    """Each live process's name, PSS and anonymous memory, in KiB."""
    out = []
    for pid in pids:
        rollup = _rollup(pid)
        if rollup:
            out.append({"pid": pid, "name": _name(pid), "pss_kib": rollup.get("Pss", 0),
                        "anon_kib": rollup.get("Anonymous", 0)})
    return out


class Contender:
    """One started program; its start time is the wall clock just before the start."""

    def __init__(self, argv: list[str], env: dict[str, str], log_path: str):
        self._log = open(log_path, "ab")
        self.started_wall = time.time()
        self.process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, start_new_session=True)

    def memory(self) -> list[dict]:
        return memory_of(process_tree(self.process.pid))

    def stop(self) -> None:
        """Asks the program to end (a browser then leaves its profile as after a normal
        exit), ends whatever of it is left, and waits until all of it is gone, so that the
        next contender shares the machine with none of it."""
        pids = process_tree(self.process.pid)
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.process.wait()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and any(_alive(pid) for pid in pids):
            time.sleep(0.05)
        self._log.close()

    def __enter__(self) -> "Contender":
        return self

    def __exit__(self, *exc) -> None:
        self.stop()
