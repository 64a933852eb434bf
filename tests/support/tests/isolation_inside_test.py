"""What a command sees inside isolated.sh (run with TOVIK_TEST_HOSTS="extra.test")."""

import os
import socket
import stat
import subprocess
import unittest

kTestHosts = ["app.tovik.ir", "web.tovik.ir", "tovik.ir", "a.tovik.ir", "x.y.tovik.ir",
              "other.example", "extra.test"]


class IsolationInsideTest(unittest.TestCase):
    def test_test_hosts_resolve_to_loopback_even_with_addrconfig(self):
        for host in kTestHosts:
            with self.subTest(host=host):
                addresses = socket.getaddrinfo(host, 443, socket.AF_UNSPEC, socket.SOCK_STREAM,
                                               0, socket.AI_ADDRCONFIG)
                self.assertEqual({a[4][0] for a in addresses}, {"127.0.0.1"})

    def test_other_names_are_unknown_at_once(self):
        for host in ["example.com", "nosuch.tovik.ir", "localhost.localdomain"]:
            with self.subTest(host=host):
                with self.assertRaises(socket.gaierror) as caught:
                    socket.getaddrinfo(host, 443)
                self.assertEqual(caught.exception.errno, socket.EAI_NONAME)

    def test_the_network_holds_nothing_but_loopback(self):
        links = subprocess.run(["ip", "-o", "link", "show"], capture_output=True, text=True,
                               check=True).stdout.splitlines()
        self.assertEqual([line.split(":")[1].strip() for line in links], ["lo"])
        with self.assertRaises(OSError):
            socket.create_connection(("192.0.2.1", 443), timeout=1)

    def test_scratch_folders_are_private(self):
        scratch = os.path.dirname(os.environ["TOVIK_TEST_SCRATCH"])
        for name in ["HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"]:
            with self.subTest(name=name):
                self.assertTrue(os.environ[name].startswith(scratch + "/"))
                self.assertTrue(os.path.isdir(os.environ[name]))
        self.assertEqual(stat.S_IMODE(os.stat(os.environ["XDG_RUNTIME_DIR"]).st_mode), 0o700)
        self.assertEqual(stat.S_IMODE(os.stat(scratch).st_mode), 0o700)
        self.assertEqual(os.environ["NO_AT_BRIDGE"], "1")
        for name in ["DBUS_SESSION_BUS_ADDRESS", "DISPLAY"]:
            self.assertNotIn(name, os.environ)

    def test_the_server_certificate_covers_every_test_name(self):
        text = subprocess.run(["openssl", "x509", "-in", os.environ["TOVIK_TEST_CERT"], "-noout",
                               "-ext", "subjectAltName"], capture_output=True, text=True,
                              check=True).stdout
        for name in kTestHosts:
            self.assertIn(f"DNS:{name}", text)
        self.assertIn("IP Address:127.0.0.1", text)
        verify = subprocess.run(["openssl", "verify", "-CAfile", os.environ["TOVIK_TEST_CA"],
                                 os.environ["TOVIK_TEST_CERT"]], capture_output=True, text=True)
        self.assertEqual(verify.returncode, 0, verify.stderr)
        with open("/etc/ssl/certs/ca-certificates.crt") as bundle, open(os.environ["TOVIK_TEST_CA"]) as ca:
            self.assertIn(ca.read().strip(), bundle.read())
        self.assertEqual(stat.S_IMODE(os.stat(os.environ["TOVIK_TEST_KEY"]).st_mode), 0o600)

    def test_everything_runs_in_a_process_namespace_of_its_own(self):
        with open("/proc/1/cmdline", "rb") as first:
            self.assertIn(b"isolated_inside.sh", first.read())


if __name__ == "__main__":
    unittest.main()
