"""Service control and the polkit question against python3-dbusmock's systemd and polkitd
mocks on a private system bus: the unit's state follows its ActiveState, an unknown unit is not
installed, start and stop send StartUnit/StopUnit with the unit and "replace", and polkit's
"yes" and "challenge" allow while "no" does not.

    service_control_test.py PROBE
"""
import subprocess
import sys
import unittest

import dbus
import dbusmock

PROBE = sys.argv.pop(1)
UNIT = 'OstPrintService.service'
MANAGER = 'org.freedesktop.systemd1.Manager'
UNIT_IFACE = 'org.freedesktop.systemd1.Unit'
MISSING = '/org/freedesktop/systemd1/unit/missing'


class ServiceControl(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()
        cls.dbus_con = cls.get_dbus(system_bus=True)

    def setUp(self):
        self.systemd, obj = self.spawn_server_template('systemd', {}, stdout=subprocess.DEVNULL)
        self.systemd_mock = dbus.Interface(obj, dbusmock.MOCK_IFACE)
        self.systemd_mock.AddMockUnit(UNIT)
        # An unknown name loads as a unit that is not found, as systemd answers.
        self.systemd_mock.AddObject(MISSING, UNIT_IFACE, {'LoadState': 'not-found', 'ActiveState': 'inactive'}, [])
        self.systemd_mock.AddMethod(MANAGER, 'LoadUnit', 's', 'o', f"ret = self.units.get(args[0], '{MISSING}')")
        self.polkit = None

    def tearDown(self):
        for process in (self.systemd, self.polkit):
            if process:
                process.terminate()
                process.wait()

    def probe(self, *args):
        return subprocess.run([PROBE, *args], capture_output=True, text=True, check=True, timeout=60).stdout.split()

    def unit_mock(self):
        path = '/org/freedesktop/systemd1/unit/OstPrintService_service'
        return dbus.Interface(self.dbus_con.get_object('org.freedesktop.systemd1', path), dbusmock.MOCK_IFACE)

    def test_state_follows_active_state(self):
        self.assertEqual(self.probe('state', 'OstPrintService'), ['installed', '1'])
        for active, state in (('activating', '2'), ('deactivating', '3'), ('active', '4'), ('failed', '1'),
                              ('inactive', '1')):
            self.unit_mock().UpdateProperties(UNIT_IFACE, {'ActiveState': active})
            self.assertEqual(self.probe('state', 'OstPrintService'), ['installed', state], active)

    def test_an_unknown_unit_is_not_installed(self):
        self.assertEqual(self.probe('state', 'NoSuchService'), ['missing'])

    def test_start_and_stop_send_the_unit_and_replace(self):
        self.assertEqual(self.probe('start', 'OstPrintService'), ['ok'])
        calls = self.systemd_mock.GetMethodCalls('StartUnit')
        self.assertEqual([[str(a) for a in args] for _, args in calls], [[UNIT, 'replace']])
        self.assertEqual(self.probe('state', 'OstPrintService'), ['installed', '4'])
        self.assertEqual(self.probe('stop', 'OstPrintService'), ['ok'])
        calls = self.systemd_mock.GetMethodCalls('StopUnit')
        self.assertEqual([[str(a) for a in args] for _, args in calls], [[UNIT, 'replace']])
        self.assertEqual(len(self.systemd_mock.GetMethodCalls('StartUnit')), 1, 'a stop handle has no start right')
        self.assertEqual(self.probe('state', 'OstPrintService'), ['installed', '1'])

    def test_polkit_yes_no_and_challenge(self):
        self.assertEqual(self.probe('polkit'), ['-1'], 'no polkit on the bus')
        self.polkit, obj = self.spawn_server_template('polkitd', {}, stdout=subprocess.DEVNULL)
        polkit = dbus.Interface(obj, dbusmock.MOCK_IFACE)
        polkit.SetAllowed(['org.freedesktop.systemd1.manage-units'])
        self.assertEqual(self.probe('polkit'), ['1'])
        polkit.SetAllowed(dbus.Array([], signature='s'))
        self.assertEqual(self.probe('polkit'), ['0'])
        polkit.AddMethod('org.freedesktop.PolicyKit1.Authority', 'CheckAuthorization', '(sa{sv})sa{ss}us',
                         '(bba{ss})', 'ret = (False, True, {})')
        self.assertEqual(self.probe('polkit'), ['2'])


if __name__ == '__main__':
    unittest.main(verbosity=2)
