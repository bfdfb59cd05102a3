# A stand-in for the desktop's notification service on a private session bus (run under
# dbus-run-session): prints the bus address, then records every notice as a JSON line in the
# file named by the first argument and closes it at once. With --absent it takes no name: a
# bus without a notification service. Ends when its standard input closes.
import json
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = 'org.freedesktop.Notifications'


class Notifications(dbus.service.Object):
    def __init__(self, bus, out):
        super().__init__(bus, '/org/freedesktop/Notifications')
        self.out = out
        self.last = 0

    @dbus.service.method(IFACE, in_signature='', out_signature='as')
    def GetCapabilities(self):
        return ['actions', 'body']

    @dbus.service.method(IFACE, in_signature='', out_signature='ssss')
    def GetServerInformation(self):
        return ('recorder', 'tarvik tests', '1', '1.2')

    @dbus.service.method(IFACE, in_signature='susssasa{sv}i', out_signature='u')
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.last += 1
        nid = self.last
        with open(self.out, 'a', encoding='utf-8') as f:
            f.write(json.dumps({'app': str(app), 'summary': str(summary), 'body': str(body),
                                'actions': [str(a) for a in actions],
                                'desktopEntry': str(hints.get('desktop-entry', ''))},
                               ensure_ascii=False) + '\n')
        # closed at once, before the reply: a service may answer before the notice's number
        # is back, and the program must not miss it (it would wait for hours)
        self.close(nid)
        return dbus.UInt32(nid)

    def close(self, nid):
        self.NotificationClosed(dbus.UInt32(nid), dbus.UInt32(2))
        return False

    @dbus.service.signal(IFACE, signature='uu')
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(IFACE, signature='us')
    def ActionInvoked(self, nid, key):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = []
    if '--absent' not in sys.argv:
        keep.append(dbus.service.BusName(IFACE, bus))
        keep.append(Notifications(bus, sys.argv[1]))
    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN, lambda *a: loop.quit())
    print(os.environ['DBUS_SESSION_BUS_ADDRESS'], flush=True)
    loop.run()


main()
