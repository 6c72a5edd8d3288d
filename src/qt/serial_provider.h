#pragma once
// The serial devices of this machine and the demo organ, for the editor's Configuration dialog.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial_device.h"
#include "sim/organ_simulator.h"

namespace harmovel::platform {

class QtSerialProvider : public SerialDeviceProvider {
public:
    static constexpr char kDemoName[] = "Demo organ (simulated)";

    explicit QtSerialProvider(const sim::SimConfig& demoOrgan = DefaultDemoOrgan());
    ~QtSerialProvider() override;

    std::vector<std::string> PortNames() override;
    std::string PortLabel(const std::string& name) override;
    std::string DemoPortName() const override { return kDemoName; }
    bool IsUsbAdapter(const std::string& name) override;
    SerialDevice* DeviceFor(const std::string& name) override;
    std::string OpenFailureAdvice(const std::string& name, const std::string& error) override;

    // A four-manual 66-stop console.
    static sim::SimConfig DefaultDemoOrgan();

private:
    sim::SimConfig demo_;
    std::map<std::string, std::unique_ptr<SerialDevice>> devices_;
};

}  // namespace harmovel::platform
