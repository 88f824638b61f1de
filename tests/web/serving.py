"""A static web server for the browser tests: the built site over HTTP, on a free port of 127.0.0.1."""
import contextlib
import re
import subprocess
import sys


@contextlib.contextmanager
def server(folder):
    """A static web server on folder, answering until the block ends; yields its address."""
    process = subprocess.Popen(
        [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "0"],
        cwd=folder,
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    try:
        port = re.search(r"port (\d+)", process.stdout.readline()).group(1)
        yield f"http://127.0.0.1:{port}/"
    finally:
        process.terminate()
        process.wait()
