#include "InputGrid.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <system_error>

#include "Inputs.h"
#include "Lookups.h"
#include "Viscosity.h"

namespace tarvisco {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A few edits with their texts, for the reading's own checks on one value.
class TextSource : public InputSource {
public:
    std::map<std::string, std::string> texts;
    std::optional<std::string> Text(const std::string& component) override {
        const auto it = texts.find(component);
        return it == texts.end() ? std::nullopt : std::optional(it->second);
    }
    void MarkInvalid(const std::string&) override {}
    void ResetInputMarks() override {}
};

std::optional<double> Checked(const std::string& component, const std::string& text, const Installation& installation) {
    TextSource source;
    source.texts[component] = text;
    return GetRangedValue(source, component, true, installation).value;
}

// One value of an axis, judged as the reading judges it.
struct AxisValue {
    double value = NaN;
    bool inRange = false; // passes its range (and for n, the conversion)
    bool valid = false;   // and everything the reading derives from it
    double field = NaN;   // what the method's input becomes (omega for n)
    ToleranceZone hole, shaft;
};

struct Axis {
    double BearingInputs::*member = nullptr;
    bool diameter = false;
    std::vector<AxisValue> values;
    std::size_t stride = 1;
};

} // namespace

std::string ShortestNumberText(double value) {
    if (std::isnan(value)) return {};
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::vector<double> GridValues(double from, double to, std::size_t steps, bool logarithmic) {
    std::vector<double> values(steps);
    for (std::size_t i = 0; i < steps; ++i) {
        const double share = steps == 1 ? 0 : double(i) / double(steps - 1);
        values[i] = logarithmic ? from * std::pow(to / from, share) : from + (to - from) * share;
    }
    // The ends exactly as given.
    if (!values.empty()) {
        values.front() = from;
        values.back() = to;
    }
    return values;
}

struct InputGrid::Impl {
    GridRequest request;
    const Installation& installation;
    std::vector<Axis> axes;
    std::size_t count = 1;
    std::optional<BearingInputs> base;
    bool secondPointSwept = false;
    StateRanges ranges;

    Impl(GridRequest r, const Installation& i) : request(std::move(r)), installation(i) {
        for (const GridAxis& given : request.axes) {
            Axis axis;
            axis.member = given.key->member;
            axis.diameter = given.key->component == std::string(controls::ShaftDiameterEdit);
            secondPointSwept =
                secondPointSwept || axis.member == &BearingInputs::nu2_m2_s || axis.member == &BearingInputs::t2_C;
            for (const double value : given.values) axis.values.push_back(Check(given.key->component, value));
            axes.push_back(std::move(axis));
        }
        for (auto axis = axes.rbegin(); axis != axes.rend(); ++axis) {
            axis->stride = count;
            count *= axis->values.size();
        }
        if (request.operatingTemperature) ranges = ReadStateRanges(installation);
    }

    AxisValue Check(const std::string& component, double number) const {
        AxisValue value;
        value.value = number;
        const std::string text = ShortestNumberText(number);
        if (component == controls::RevPerMinEdit) {
            // As the window converts a speed in 1/min into the rad/s edit the method reads.
            TextSource source;
            source.texts[component] = text;
            const SpeedConversion conversion = ConvertSpeed(source, component, installation);
            if (!conversion.speed.value) return value;
            if (const auto omega = Checked(controls::RevolutionsEdit, conversion.converted, installation))
                value.field = *omega;
        } else if (const auto read = Checked(component, text, installation)) {
            value.field = *read;
        }
        value.inRange = !std::isnan(value.field);
        return value;
    }

    bool Zones(AxisValue& value) const {
        try {
            const auto hole = GetToleranceZone(base->holeZone, value.field, installation);
            const auto shaft = GetToleranceZone(base->shaftZone, value.field, installation);
            if (!hole || !shaft) return false;
            value.hole = *hole;
            value.shaft = *shaft;
            return true;
        } catch (const std::exception&) {
            return false; // the reading raises the same
        }
    }

    const AxisValue& At(std::size_t index, std::size_t a) const {
        return axes[a].values[(index / axes[a].stride) % axes[a].values.size()];
    }
};

InputGrid::InputGrid(GridRequest request, const Installation& installation)
    : impl_(std::make_unique<Impl>(std::move(request), installation)) {}

InputGrid::~InputGrid() = default;

void InputGrid::SetBase(std::optional<BearingInputs> base) {
    impl_->base = std::move(base);
    for (Axis& axis : impl_->axes)
        for (AxisValue& value : axis.values)
            value.valid = impl_->base && value.inRange && (!axis.diameter || impl_->Zones(value));
}

std::size_t InputGrid::PointCount() const { return impl_->count; }

const std::vector<GridAxis>& InputGrid::Axes() const { return impl_->request.axes; }

double InputGrid::FirstAdmitted(std::size_t axis) const {
    const std::vector<AxisValue>& values = impl_->axes.at(axis).values;
    for (const AxisValue& value : values)
        if (value.inRange) return value.value;
    return values.empty() ? NaN : values.front().value;
}

void InputGrid::Place(std::size_t index, std::vector<double>& values) const {
    values.resize(impl_->axes.size());
    for (std::size_t a = 0; a < impl_->axes.size(); ++a) values[a] = impl_->At(index, a).value;
}

bool InputGrid::Direct(std::size_t index) const {
    if (!impl_->base) return false;
    for (std::size_t a = 0; a < impl_->axes.size(); ++a)
        if (!impl_->At(index, a).valid) return false;
    return true;
}

std::unique_ptr<InputGrid::Worker> InputGrid::MakeWorker() const {
    auto worker = std::make_unique<Worker>();
    if (impl_->base) worker->work = *impl_->base;
    return worker;
}

const Calculation* InputGrid::Calculate(std::size_t index, Worker& worker, ChartReader& charts) const {
    if (!Direct(index)) return nullptr;
    const Impl& grid = *impl_;
    BearingInputs& in = worker.work;
    if (grid.secondPointSwept) {
        in.nu2_m2_s = grid.base->nu2_m2_s;
        in.t2_C = grid.base->t2_C;
    }
    for (std::size_t a = 0; a < grid.axes.size(); ++a) {
        const AxisValue& value = grid.At(index, a);
        in.*grid.axes[a].member = value.field;
        if (grid.axes[a].diameter) {
            in.EI_um = value.hole.lower;
            in.ES_um = value.hole.upper;
            in.ei_um = value.shaft.lower;
            in.es_um = value.shaft.upper;
        }
    }
    // A second point that fixes no line is refused by the reading.
    if (CheckSecondPoint(in.tOil_C, in.nu_m2_s, in.t2_C, in.nu2_m2_s) != SecondPointFault::None) return nullptr;

    CalculationRequest& asked = worker.request;
    asked.read.inputs = in;
    asked.operatingTemperature = grid.request.operatingTemperature;
    asked.viscosityFromLaw = grid.request.viscosityFromLaw;
    asked.ranges = grid.ranges;
    worker.calculation = tarvisco::Calculate(asked, charts);
    // Refused (l/d beyond the charts, a state found outside its range): the reading says so in its words.
    if (worker.calculation.rejection) return nullptr;
    return &worker.calculation;
}

} // namespace tarvisco
