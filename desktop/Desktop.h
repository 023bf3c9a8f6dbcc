#pragma once
// General helpers of the window side: the information box, message
// processing, sounds, opening files and web addresses in the browser, and the
// control-tree tests the localiser uses.
//
// TMisclib also offers the window-free helpers of core/text/miscio.h (program
// folder, angle arithmetic, TimeDiffMs, ResolveExistingFile) under its own
// name, so callers need only this one class.
#include "core/text/miscio.h"

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QObject;
class QString;
class QWidget;

class TMisclib : public TMiscCore, public TMiscIO {
public:
    TMisclib() = delete;

    // An information box with the text and one OK button; returns when it is
    // closed.
    static void ShowInfo(const std::string &text);
    // Lets queued window messages run, unless the application is terminating.
    static void ProcessPendingMessages();
    // There is no form designer: never true.
    static bool IsDesigning(const QObject *component);

    // The window (top-level widget) the component belongs to: the component
    // itself when it is one, else the nearest window among its owners
    // (parents); nullptr when the chain ends without one.
    static QWidget *GetOwnerForm(QObject *component);
    // A line or shape drawn only for looks.
    static bool IsDecoration(const QWidget *control);
    // A form, panel, tab sheet or group box.
    static bool IsContainer(const QWidget *control);
    // None unless IsContainer; the child controls in order for a form, panel
    // or tab sheet; an empty list for a group box.
    static std::optional<std::vector<QWidget *>> GetChildControls(const QWidget *control);
    // Selects the item equal to text ignoring case; no item when none is.
    static void SelectComboItem(QComboBox *combo, const QString &text);
    static void SelectComboItem(QComboBox *combo, const std::string &text);

    // Sounds. Nothing happens when the system has no audio output or the
    // sound module cannot be loaded (see SoundModulePaths); a missing or
    // unreadable file plays nothing and reports nothing. A name that is not
    // found as written (relative to the current folder) is looked up in the
    // program's folder.
    //   mode 0: play and wait until it ends; 1: start it and return;
    //   2: start it looping and return; any other mode as 0.
    static void PlaySoundMode(const std::string &fileName, int mode);
    static void PlaySoundWait(const std::string &fileName, bool wait);
    // Starts the sound and returns.
    static void PlaySoundFile(const std::string &fileName);
    // Stops any sound these started.
    static void StopSound();
    // The system has an audio output device.
    static bool SoundOutputAvailable();
    // A sound started here is playing now.
    static bool SoundPlaying();
    // Where the sound module is looked for, in this order, for a program in
    // programFolder (with its trailing "/"): beside the program, then, for a
    // program in <prefix>/bin/, in <prefix>/lib/lotora/.
    static std::vector<std::string> SoundModulePaths(const std::string &programFolder);
    // Loads the sound module unless that was tried already; true when it
    // is loaded and speaks this program's interface.
    static bool SoundModuleLoaded();

    // Opens target in the user's web browser. With isFile the target is a
    // file: found as written or in the program's folder, else
    // std::runtime_error("unable to find file " + path); it is opened as a
    // file:// address. Otherwise the target (a web address) is passed on
    // unchanged. The browser gets the target as its one argument; no shell
    // is involved. A browser that fails to start goes unnoticed.
    static void OpenInBrowser(const std::string &target, bool isFile);
    // The browser program: "xdg-open" from PATH, "" when there is none.
    static std::string FindBrowser();
    // The browser command in use, found by the first OpenInBrowser.
    static std::string BrowserCommand();
    // Forgets the browser command so the next OpenInBrowser searches again
    // (tests put a stand-in on PATH).
    static void ResetBrowserCommand();
    // The address OpenInBrowser gives the browser for an existing file.
    static std::string FileAddress(const std::string &path);
};
