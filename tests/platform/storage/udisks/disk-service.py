#!/usr/bin/python3
"""Stands in for udisks2 on a private bus, for the storage tests.

Usage: disk-service.py BUS_ADDRESS CONFIG_JSON

The configuration names the block devices the service knows (object path,
device path, device number, the image file that OpenDevice opens, the drive
object and whether the block holds a file system), how it answers
("grant", "refuse" or "cancel"; "answer_rw" for OpenDevice "rw"; "delay_ms"
before OpenDevice answers, as a user reading the prompt), the log
file where every call is recorded as one line
    METHOD OBJECT_PATH MODE OPTION=VALUE...
and the file it creates once its name is on the bus.
"""
import json
import os
import sys

from gi.repository import Gio, GLib

ROOT = "/org/freedesktop/UDisks2"
SERVICE = "org.freedesktop.UDisks2"
ERROR = "org.freedesktop.UDisks2.Error."

XML = """
<node>
  <interface name="org.freedesktop.DBus.ObjectManager">
    <method name="GetManagedObjects">
      <arg name="objects" type="a{oa{sa{sv}}}" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.UDisks2.Block">
    <method name="OpenDevice">
      <arg name="mode" type="s" direction="in"/>
      <arg name="options" type="a{sv}" direction="in"/>
      <arg name="fd" type="h" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.UDisks2.Filesystem">
    <method name="Unmount">
      <arg name="options" type="a{sv}" direction="in"/>
    </method>
  </interface>
  <interface name="org.freedesktop.UDisks2.Drive">
    <method name="PowerOff">
      <arg name="options" type="a{sv}" direction="in"/>
    </method>
  </interface>
</node>
"""
NODE = Gio.DBusNodeInfo.new_for_xml(XML)


def interface(name):
    return NODE.lookup_interface(name)


class DiskService:
    def __init__(self, config):
        self.config = config
        self.blocks = {b["object"]: b for b in config["blocks"]}

    def record(self, method, path, mode, options):
        words = [method, path, mode]
        for key in sorted(options):
            value = options[key]
            words.append("%s=%s" % (key, str(value).lower() if isinstance(value, bool) else value))
        with open(self.config["log"], "a") as log:
            log.write(" ".join(words) + "\n")

    def managed_objects(self):
        objects = {}
        for b in self.config["blocks"]:
            interfaces = {
                "org.freedesktop.UDisks2.Block": {
                    "Device": GLib.Variant("ay", b["device"].encode() + b"\0"),
                    "DeviceNumber": GLib.Variant("t", b["number"]),
                    "Drive": GLib.Variant("o", b.get("drive", "/")),
                }
            }
            if b.get("filesystem"):
                interfaces["org.freedesktop.UDisks2.Filesystem"] = {
                    "MountPoints": GLib.Variant("aay", [])}
            objects[b["object"]] = interfaces
        for drive in {b["drive"] for b in self.config["blocks"] if b.get("drive")}:
            objects[drive] = {"org.freedesktop.UDisks2.Drive": {"Removable": GLib.Variant("b", True)}}
        return objects

    def refused(self, invocation, answer):
        if answer == "refuse":
            invocation.return_dbus_error(ERROR + "NotAuthorized", "Not authorized to perform operation")
        elif answer == "cancel":
            invocation.return_dbus_error(ERROR + "NotAuthorizedDismissed",
                                         "The authentication dialog was dismissed")
        else:
            return False
        return True

    def open_device(self, path, mode, invocation):
        answer = self.config.get("answer_rw", self.config["answer"]) if mode == "rw" else self.config["answer"]
        if not self.refused(invocation, answer):
            flags = os.O_RDWR if mode == "rw" else os.O_RDONLY
            fd = os.open(self.blocks[path]["image"], flags | os.O_CLOEXEC)
            fds = Gio.UnixFDList.new()
            index = fds.append(fd)
            os.close(fd)
            invocation.return_value_with_unix_fd_list(GLib.Variant("(h)", (index,)), fds)
        return GLib.SOURCE_REMOVE

    def call(self, connection, sender, path, iface, method, params, invocation):
        if method == "GetManagedObjects":
            self.record(method, path, "-", {})
            invocation.return_value(GLib.Variant("(a{oa{sa{sv}}})", (self.managed_objects(),)))
            return
        if method == "OpenDevice":
            mode, options = params.unpack()
            self.record(method, path, mode, options)
            delay = self.config.get("delay_ms", 0)
            if delay:
                GLib.timeout_add(delay, lambda: self.open_device(path, mode, invocation))
            else:
                self.open_device(path, mode, invocation)
            return
        (options,) = params.unpack()
        self.record(method, path, "-", options)
        if not self.refused(invocation, self.config["answer"]):
            invocation.return_value(None)


def main():
    address, config_path = sys.argv[1], sys.argv[2]
    with open(config_path) as f:
        config = json.load(f)
    service = DiskService(config)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    bus.register_object(ROOT, interface("org.freedesktop.DBus.ObjectManager"), service.call, None, None)
    for b in config["blocks"]:
        bus.register_object(b["object"], interface("org.freedesktop.UDisks2.Block"), service.call, None, None)
        if b.get("filesystem"):
            bus.register_object(b["object"], interface("org.freedesktop.UDisks2.Filesystem"),
                                service.call, None, None)
    for drive in {b["drive"] for b in config["blocks"] if b.get("drive")}:
        bus.register_object(drive, interface("org.freedesktop.UDisks2.Drive"), service.call, None, None)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                  GLib.Variant("(su)", (SERVICE, 4)), None, Gio.DBusCallFlags.NONE, -1, None)
    with open(config["ready"], "w") as ready:
        ready.write("ready\n")
    loop = GLib.MainLoop()
    bus.connect("closed", lambda *args: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
