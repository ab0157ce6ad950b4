/*
 * Talks to udisks2 over D-Bus with blocking calls. Each public function opens a private bus
 * connection, looks the device up among all objects of the service, then calls a method on the
 * block object or on its drive. Failures at any of these steps come back as a UdisksReply, with
 * D-Bus error names sorted into outcomes. The connection closes when the function returns, but a
 * descriptor received from the service stays open and belongs to the caller.
 */
#include "platform/storage/UdisksClient.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <memory>

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(UdisksTrace, "udisks")

namespace platform {
namespace {

constexpr char kService[] = "org.freedesktop.UDisks2";
constexpr char kObjectRoot[] = "/org/freedesktop/UDisks2";
constexpr char kBlockInterface[] = "org.freedesktop.UDisks2.Block";
constexpr char kFilesystemInterface[] = "org.freedesktop.UDisks2.Filesystem";
constexpr char kDriveInterface[] = "org.freedesktop.UDisks2.Drive";
constexpr char kErrorPrefix[] = "org.freedesktop.UDisks2.Error.";
// The user may take as long as they like to answer the prompt.
constexpr int kNoTimeout = G_MAXINT;

struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct GVariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, GVariantUnref>;

// Owns the GError that a GLib call may set. GLib expects the pointer to be null on entry, so one
// holder should not take a second error.
class ErrorHolder {
public:
    ~ErrorHolder() { g_clear_error(&m_error); }
    GError** Out() { return &m_error; }
    GError* Get() const { return m_error; }

private:
    GError* m_error = nullptr;
};

UdisksReply Reply(UdisksOutcome outcome, std::string message) {
    UdisksReply r;
    r.outcome = outcome;
    r.message = std::move(message);
    return r;
}

// Expects a non-null error, which the holder keeps. The D-Bus name is empty when the error arose
// locally, such as a timeout, and the outcome is then Failed.
UdisksReply ReplyOfError(GError* error) {
    gchar* remote = g_dbus_error_get_remote_error(error);
    const std::string name = remote ? remote : "";
    g_free(remote);
    // Must follow the reading of the name: for errors GLib has no mapping for, the name is stored
    // only in the message prefix removed here.
    g_dbus_error_strip_remote_error(error);
    const std::string message = error->message ? error->message : name;
    UdisksTrace("error %s: %s\n", name.c_str(), message.c_str());
    // Tested before the NotAuthorized prefix below, which NotAuthorizedDismissed also begins with;
    // in the other order a cancelled prompt would count as a refusal.
    if (name == std::string(kErrorPrefix) + "NotAuthorizedDismissed" || name == std::string(kErrorPrefix) + "Cancelled")
        return Reply(UdisksOutcome::Dismissed, message);
    // A prefix test, so that longer names such as NotAuthorizedCanObtain land here too.
    if (name.rfind(std::string(kErrorPrefix) + "NotAuthorized", 0) == 0)
        return Reply(UdisksOutcome::NotAuthorized, message);
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner")
        return Reply(UdisksOutcome::NoService, message);
    return Reply(UdisksOutcome::Failed, message);
}

// A private connection: a system bus that goes away never ends the program,
// and a test's private bus is picked up on every call.
class SystemBus {
public:
    SystemBus() {
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, m_error.Out());
        if (!address) return;
        // The message bus flag makes GLib send the Hello call, without which a bus daemon accepts
        // no other messages.
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        m_connection.reset(g_dbus_connection_new_for_address_sync(address, flags, nullptr, nullptr, m_error.Out()));
        g_free(address);
    }
    ~SystemBus() {
        if (m_connection) g_dbus_connection_close_sync(m_connection.get(), nullptr, nullptr);
    }
    GDBusConnection* Get() const { return m_connection.get(); }
    UdisksReply Failure() const {
        return Reply(UdisksOutcome::NoService, m_error.Get() ? m_error.Get()->message : "no system bus");
    }

private:
    ErrorHolder m_error;
    std::unique_ptr<GDBusConnection, GObjectUnref> m_connection;
};

struct BlockObject {
    std::string path;
    std::string drive;  // "/" when none
    bool filesystem = false;
};

// Either key is enough: a different or missing number does not rule the object out, since the path
// is still compared.
bool Matches(GVariant* block, const std::string& devicePath, uint64_t deviceNumber) {
    guint64 number = 0;
    if (deviceNumber != 0 && g_variant_lookup(block, "DeviceNumber", "t", &number) && number == deviceNumber)
        return true;
    // Device is a byte string with a closing zero, not a D-Bus string. The comparison is exact, so
    // a symbolic link to the device is found by its number only.
    Variant device(g_variant_lookup_value(block, "Device", G_VARIANT_TYPE_BYTESTRING));
    return device && devicePath == g_variant_get_bytestring(device.get());
}

// The block object of the device among all the service's objects.
UdisksReply FindBlock(GDBusConnection* bus, const std::string& devicePath, uint64_t deviceNumber,
                      BlockObject& found) {
    ErrorHolder error;
    Variant result(g_dbus_connection_call_sync(bus, kService, kObjectRoot, "org.freedesktop.DBus.ObjectManager",
                                               "GetManagedObjects", nullptr, G_VARIANT_TYPE("(a{oa{sa{sv}}})"),
                                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, error.Out()));
    if (!result) return ReplyOfError(error.Get());
    Variant objects(g_variant_get_child_value(result.get(), 0));
    GVariantIter iter;
    g_variant_iter_init(&iter, objects.get());
    const gchar* path = nullptr;
    GVariant* interfaces = nullptr;
    while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        // The @ in the format hands over a new reference for each entry, which must be released on
        // continue and return as well. The & before the path only borrows it from objects, so it
        // is copied below.
        Variant owned(interfaces);
        Variant block(g_variant_lookup_value(interfaces, kBlockInterface, G_VARIANT_TYPE_VARDICT));
        if (!block || !Matches(block.get(), devicePath, deviceNumber)) continue;
        found.path = path;
        // The lookup leaves this untouched when the property is absent, which gives the same "/"
        // that the service uses for no drive.
        const gchar* drive = "/";
        g_variant_lookup(block.get(), "Drive", "&o", &drive);
        found.drive = drive;
        Variant filesystem(g_variant_lookup_value(interfaces, kFilesystemInterface, G_VARIANT_TYPE_VARDICT));
        found.filesystem = filesystem != nullptr;
        return Reply(UdisksOutcome::Done, {});
    }
    return Reply(UdisksOutcome::UnknownDevice, "udisks2 knows no block device " + devicePath);
}

// Options of every call: the service may ask the user.
GVariant* InteractiveOptions() {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "auth.no_user_interaction", g_variant_new_boolean(FALSE));
    // Returns a floating reference. The @a{sv} in the callers' g_variant_new takes it over, so it
    // must not be unreferenced there.
    return g_variant_builder_end(&options);
}

// A method of the block's object (or of its drive) that takes only options.
UdisksReply CallWithOptions(const std::string& devicePath, uint64_t deviceNumber, const char* interface,
                            const char* method) {
    SystemBus bus;
    if (!bus.Get()) return bus.Failure();
    BlockObject block;
    UdisksReply lookup = FindBlock(bus.Get(), devicePath, deviceNumber, block);
    if (lookup.outcome != UdisksOutcome::Done) return lookup;
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address.
    const bool onDrive = interface == std::string(kDriveInterface);
    if (onDrive && block.drive == "/") return Reply(UdisksOutcome::UnknownDevice, devicePath + " has no drive");
    // Checked here so the caller gets a clear message instead of the bus error for a missing
    // interface.
    if (!onDrive && !block.filesystem) return Reply(UdisksOutcome::Failed, devicePath + " holds no file system");
    UdisksTrace("%s %s\n", method, devicePath.c_str());
    ErrorHolder error;
    // The flag in the message and the option in its arguments both permit a prompt. The wait has
    // no time limit, unlike the lookup, which uses the default one.
    Variant result(g_dbus_connection_call_sync(bus.Get(), kService, onDrive ? block.drive.c_str() : block.path.c_str(),
                                               interface, method, g_variant_new("(@a{sv})", InteractiveOptions()),
                                               nullptr, G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION,
                                               kNoTimeout, nullptr, error.Out()));
    return result ? Reply(UdisksOutcome::Done, {}) : ReplyOfError(error.Get());
}

}  // namespace

UdisksReply UdisksOpenDevice(const std::string& devicePath, uint64_t deviceNumber, bool readWrite) {
    SystemBus bus;
    if (!bus.Get()) return bus.Failure();
    BlockObject block;
    UdisksReply reply = FindBlock(bus.Get(), devicePath, deviceNumber, block);
    if (reply.outcome != UdisksOutcome::Done) return reply;
    UdisksTrace("OpenDevice %s %s\n", devicePath.c_str(), readWrite ? "rw" : "r");
    ErrorHolder error;
    GUnixFDList* fds = nullptr;
    Variant result(g_dbus_connection_call_with_unix_fd_list_sync(
        bus.Get(), kService, block.path.c_str(), kBlockInterface, "OpenDevice",
        g_variant_new("(s@a{sv})", readWrite ? "rw" : "r", InteractiveOptions()), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION, kNoTimeout, nullptr, &fds, nullptr, error.Out()));
    // Takes ownership before the result is checked, so the list is released on both paths; a null
    // list is fine.
    std::unique_ptr<GUnixFDList, GObjectUnref> ownedFds(fds);
    if (!result) return ReplyOfError(error.Get());
    gint32 index = -1;
    // The reply carries an index into the descriptor list, not a descriptor number.
    g_variant_get(result.get(), "(h)", &index);
    // g_unix_fd_list_get duplicates the descriptor, so reply.fd survives the list, which closes
    // its own copy. The outcome is still Done from the lookup.
    reply.fd = fds ? g_unix_fd_list_get(fds, index, error.Out()) : -1;
    if (reply.fd < 0) return Reply(UdisksOutcome::Failed, "udisks2 sent no descriptor for " + devicePath);
    return reply;
}

UdisksReply UdisksUnmount(const std::string& devicePath, uint64_t deviceNumber) {
    return CallWithOptions(devicePath, deviceNumber, kFilesystemInterface, "Unmount");
}

// The call goes to the drive's object, so it affects the other partitions of that drive too.
UdisksReply UdisksPowerOff(const std::string& devicePath, uint64_t deviceNumber) {
    return CallWithOptions(devicePath, deviceNumber, kDriveInterface, "PowerOff");
}

}  // namespace platform
