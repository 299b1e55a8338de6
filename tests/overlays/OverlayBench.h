#pragma once

// The plug-in of one fixture document, linked into the test executable and
// loaded by our host, with one effect instance whose Source clip shows a
// 1920 by 1080 image; the overlay is driven through the host's interact
// actions and its Draw Suite calls are read back as text.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "host/DrawCall.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Overlay.h"
#include "host/Plugin.h"
#include "log/Logger.h"
#include "LogLines.h"

extern "C" int OfxGetNumberOfPlugins(void);
extern "C" OfxPlugin* OfxGetPlugin(int nth);
extern "C" OfxStatus OfxSetHost(const OfxHost* host);

namespace vitrel_test {

namespace host = vitrel::host;

// A Source image whose region of definition is `width` by `height`; only a
// few pixels are stored, since overlays read the region and never the pixels.
inline std::shared_ptr<host::Image> sourceOfSize(int width, int height)
{
    auto image = std::make_shared<host::Image>(OfxRectI{0, 0, 2, 2});
    image->regionOfDefinition = {0, 0, width, height};
    return image;
}

class OverlayBench {
public:
    explicit OverlayBench(const host::HostConfig& config = host::HostConfig())
        : host(config),
          plugin(host.loadPlugin(host.openLinked("fixture", &OfxGetNumberOfPlugins, &OfxGetPlugin, &OfxSetHost),
                                 OfxGetPlugin(0)->pluginIdentifier)),
          instance(plugin.createInstance(kOfxImageEffectContextFilter))
    {
        instance.clip("Source")->setImage(sourceOfSize(1920, 1080));
    }

    // The instance's overlay; fails the test when the host got none.
    host::Overlay& overlay()
    {
        host::Overlay* overlay = instance.overlay();
        if (!overlay) throw std::runtime_error("the instance has no overlay");
        return *overlay;
    }

    void set(const std::string& param, std::initializer_list<double> value)
    {
        instance.setValue(param, host::ParamValue::of(value));
    }
    std::vector<double> value(const std::string& param) { return instance.value(param).numbers; }

    // Switches every overlay off but the ones named.
    void showOnly(const std::vector<const char*>& shown)
    {
        for (const char* name : {"show_point", "show_arrow", "show_radius", "show_box", "show_slider", "show_vector",
                                 "show_ellipse", "show_orphan"}) {
            if (!instance.param(name)) continue;
            bool on = false;
            for (const char* wanted : shown) on = on || std::string(wanted) == name;
            set(name, {on ? 1.0 : 0.0});
        }
    }

    // A press, one motion per point, and a release at the last point.
    OfxStatus drag(const OfxPointD& from, std::initializer_list<OfxPointD> path,
                   const host::OverlayView& view = host::OverlayView())
    {
        const OfxStatus down = overlay().penDown(from, view);
        OfxPointD at = from;
        for (const OfxPointD& point : path) {
            overlay().penMotion(point, view);
            at = point;
        }
        overlay().penUp(at, view);
        return down;
    }

    const std::vector<std::string>& editLabels() { return instance.params().editLabels; }
    int editDepth() { return instance.params().editDepth; }

    host::Host host;
    host::Plugin& plugin;
    host::EffectInstance& instance;
};

// The log file of `name` with every buffered line written out. Describe
// logs wherever the log points at the time: a test that reads those lines
// first points the log at a file of its own with logTo.
inline std::vector<std::string> logOf(const std::string& name)
{
    vitrel::Logger::getInstance().flush();
    return readLines("/tmp/" + name + "_plugin_log.txt");
}

inline void logTo(const std::string& name)
{
    // The plug-in's first use in a process points the log at its bundle's file.
    OfxGetNumberOfPlugins();
    vitrel::Logger::getInstance().setEffectName(name);
}

// One line per Draw Suite call, numbers rounded to three decimals:
// "colour r g b a", "width w", "stipple n", "lines|rect|ellipse x,y ...",
// "text 'label' x,y alignment"; a refused call ends in " refused". A
// primitive of more than 16 points shows only their count: "lines (96 points)".
std::string describeCalls(const std::vector<host::DrawCall>& calls);

// Every point and colour of every call is finite.
bool allFinite(const std::vector<host::DrawCall>& calls);

}  // namespace vitrel_test
