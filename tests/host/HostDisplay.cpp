/*
 * Finds, measures, resizes and reads X windows through one shared Xlib connection. Window ids
 * travel as plain numbers: a title search gives a top-level id, a child lookup steps inside it,
 * and the size, resize and pixel functions take either. With no display or a zero id they return 0
 * or an empty value, or do nothing, so calls can be chained without checks in between.
 */
#include "tests/host/HostDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
/** Opened once, on the first use; the process's X error handler (the tests' forgiving one) covers
    its errors too. */
Display* display()
{
    // A failed open is kept too: the null stays for the rest of the process and is not retried.
    static Display* const connection = XOpenDisplay (nullptr);
    return connection;
}
}   // namespace

namespace test
{
namespace
{
    long processOf (::Window window)
    {
        // True asks only for an atom that already exists; None means no client has interned the
        // name, so no window can carry the property.
        const auto property = XInternAtom (display(), "_NET_WM_PID", True);
        if (property == None)
            return 0;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* value = nullptr;
        long pid = 0;
        // Xlib hands back format 32 items as C longs, 8 bytes each on 64-bit Linux, hence the cast
        // to unsigned long. A property of another type gives a count of 0, and pid stays 0.
        if (XGetWindowProperty (display(), window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                &remaining, &value)
                == Success
            && value != nullptr && format == 32 && count == 1)
            pid = (long) *reinterpret_cast<unsigned long*> (value);
        if (value != nullptr)
            XFree (value);
        return pid;
    }
}   // namespace

unsigned long findShownWindow (const juce::String& title, long processId)
{
    if (display() == nullptr)
        return 0;

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    // Only the root's direct children are searched, bottom of the stacking order first, so the
    // lowest of several matches wins.
    if (XQueryTree (display(), DefaultRootWindow (display()), &root, &parent, &children, &count) != 0)
        for (unsigned int i = 0; i < count && found == 0; ++i)
        {
            XTextProperty name {};   // JUCE names its windows in UTF-8, which XFetchName doesn't take
            XWindowAttributes attributes;
            if (XGetWMName (display(), children[i], &name) != 0 && name.value != nullptr)
            {
                const auto text = juce::String::fromUTF8 ((const char*) name.value, (int) name.nitems);
                // The title is compared first because the other checks each ask the server. A
                // window without a process id reads as 0 and fails a non-zero processId.
                if (text == title && XGetWindowAttributes (display(), children[i], &attributes) != 0
                    && attributes.map_state == IsViewable && (processId == 0 || processOf (children[i]) == processId))
                    found = children[i];
                XFree (name.value);
            }
        }
    if (children != nullptr)
        XFree (children);
    return found;
}

unsigned long firstChildWindow (unsigned long window)
{
    if (display() == nullptr || window == 0)
        return 0;

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    unsigned long child = 0;
    if (XQueryTree (display(), window, &root, &parent, &children, &count) != 0 && count > 0)
        child = children[0];
    if (children != nullptr)
        XFree (children);
    return child;
}

juce::Rectangle<int> windowSize (unsigned long window)
{
    XWindowAttributes attributes;
    if (display() == nullptr || window == 0 || XGetWindowAttributes (display(), window, &attributes) == 0)
        return {};
    return { attributes.width, attributes.height };
}

void resizeWindow (unsigned long window, juce::Rectangle<int> size)
{
    if (display() == nullptr || window == 0)
        return;
    XResizeWindow (display(), window, (unsigned int) size.getWidth(), (unsigned int) size.getHeight());
    // Xlib only queues the resize; this sends it and waits until the server has handled it.
    XSync (display(), False);
}

juce::Image readWindow (unsigned long window)
{
    // Also covers a missing display and a zero id, which give an empty size.
    const auto size = windowSize (window);
    if (size.isEmpty())
        return {};

    auto* pixels = XGetImage (display(), window, 0, 0, (unsigned int) size.getWidth(), (unsigned int) size.getHeight(),
                              AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, size.getWidth(), size.getHeight(), false);
    {
        juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < size.getHeight(); ++y)
            for (int x = 0; x < size.getWidth(); ++x)
            {
                // For p = 0x336699 the shifts and 8-bit casts give red 0x33, green 0x66 and blue
                // 0x99.
                const auto p = XGetPixel (pixels, x, y);   // a 24-bit TrueColor screen: 0xRRGGBB
                out.setPixelColour (x, y,
                                    juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8), (juce::uint8) p));
            }
    }
    XDestroyImage (pixels);
    return image;
}
}   // namespace test
