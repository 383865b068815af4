#include "platform/MtsEsp.h"

#include <cmath>
#include <dlfcn.h>
#include <mutex>

namespace
{
using VoidFn = void (*)();
using BoolFn = bool (*)();
using RatioFn = double (*) (char, char);
using NameFn = const char* (*) ();
using IntFn = int (*)();

/** The library's tuning queries; null where the library lacks one. */
struct TuningQueries
{
    BoolFn hasMaster = nullptr;
    RatioFn retuningAsRatio = nullptr;
    NameFn getScaleName = nullptr;
    IntFn getMapStartKey = nullptr;
    IntFn getRefKey = nullptr;
};

/** The loaded library, shared by every client of the process (as the library itself is). */
struct TuningLibrary
{
    void* handle = nullptr;
    VoidFn registerClient = nullptr;
    VoidFn deregisterClient = nullptr;
    TuningQueries queries;
    int clients = 0;
};

std::mutex libraryLock;   // message thread only: registration and deregistration
TuningLibrary library;
juce::String libraryPath { "/usr/local/lib/libMTS.so" };

template <typename Fn>
Fn bind (void* handle, const char* name)
{
    return reinterpret_cast<Fn> (dlsym (handle, name));
}

void openLibrary()
{
    if (library.handle != nullptr || libraryPath.isEmpty())
        return;

    library.handle = dlopen (libraryPath.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr)
        return;

    library.registerClient = bind<VoidFn> (library.handle, "MTS_RegisterClient");
    library.deregisterClient = bind<VoidFn> (library.handle, "MTS_DeregisterClient");
    auto& queries = library.queries;
    queries.hasMaster = bind<BoolFn> (library.handle, "MTS_HasMaster");
    queries.retuningAsRatio = bind<RatioFn> (library.handle, "MTS_RetuningAsRatio");
    queries.getScaleName = bind<NameFn> (library.handle, "MTS_GetScaleName");
    queries.getMapStartKey = bind<IntFn> (library.handle, "MTS_GetMapStartKey");
    queries.getRefKey = bind<IntFn> (library.handle, "MTS_GetRefKey");
}

void closeLibrary()
{
    if (library.handle != nullptr)
        dlclose (library.handle);
    library = TuningLibrary {};
}
}   // namespace

/** What a client keeps: a snapshot of the queries, so a voice never touches the shared record. */
struct MTSClient : TuningQueries
{};

void MTS_SetLibraryPath (const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (libraryLock);
    if (library.clients == 0)
    {
        closeLibrary();
        libraryPath = path;
    }
}

juce::String MTS_GetLibraryPath()
{
    const std::lock_guard<std::mutex> guard (libraryLock);
    return libraryPath;
}

MTSClient* MTS_RegisterClient()
{
    const std::lock_guard<std::mutex> guard (libraryLock);
    openLibrary();

    auto* client = new MTSClient { library.queries };

    ++library.clients;
    if (library.registerClient != nullptr)
        library.registerClient();
    return client;
}

void MTS_DeregisterClient (MTSClient* client)
{
    if (client == nullptr)
        return;

    const std::lock_guard<std::mutex> guard (libraryLock);
    if (library.deregisterClient != nullptr)
        library.deregisterClient();
    delete client;

    // The library stays loaded for the life of the process: unloading it under a host that
    // opens and closes instances quickly would only reload it again.
    if (library.clients > 0)
        --library.clients;
}

bool MTS_HasMaster (const MTSClient* client) noexcept
{
    return client != nullptr && client->hasMaster != nullptr && client->hasMaster();
}

double MTS_RetuningAsRatio (const MTSClient* client, int midiNote, int midiChannel) noexcept
{
    if (! MTS_HasMaster (client) || client->retuningAsRatio == nullptr)
        return 1.0;

    const auto ratio = client->retuningAsRatio ((char) juce::jlimit (0, 127, midiNote),
                                                (char) juce::jlimit (0, 15, midiChannel));
    // A master's table may hold anything; a voice must never get a ratio it can't play.
    return (std::isfinite (ratio) && ratio > 0.0) ? ratio : 1.0;
}

juce::String MTS_GetScaleName (const MTSClient* client)
{
    if (! MTS_HasMaster (client) || client->getScaleName == nullptr)
        return "12-TET";
    const char* name = client->getScaleName();
    return name != nullptr ? juce::String::fromUTF8 (name) : juce::String ("12-TET");
}

int MTS_GetMapStartKey (const MTSClient* client) noexcept
{
    if (! MTS_HasMaster (client) || client->getMapStartKey == nullptr)
        return 0;
    return client->getMapStartKey();
}

int MTS_GetRefKey (const MTSClient* client) noexcept
{
    if (! MTS_HasMaster (client) || client->getRefKey == nullptr)
        return 69;
    return client->getRefKey();
}
