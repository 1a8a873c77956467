#include "entry/WaterDensity.h"

#include "platform/core/LININT.h"

namespace velm {

namespace {

// Tenths of a degree from 0.0 to 20.9 °C: row = whole degrees, column = tenths.
// Three entries of the laboratory's printed table were misprints (0.999985 at 0.2 °C,
// 0.990000 at 1.0 °C, 0.999914 at 1.4 °C); they carry the values of the smooth run here.
constexpr double kTenths[21][10] = {
    {0.999841, 0.999847, 0.999853, 0.999860, 0.999866, 0.999872, 0.999878, 0.999884, 0.999889, 0.999895},
    {0.999899, 0.999905, 0.999909, 0.999914, 0.999917, 0.999922, 0.999926, 0.999930, 0.999934, 0.999938},
    {0.999941, 0.999944, 0.999947, 0.999950, 0.999953, 0.999955, 0.999958, 0.999960, 0.999962, 0.999964},
    {0.999965, 0.999967, 0.999968, 0.999969, 0.999970, 0.999971, 0.999972, 0.999972, 0.999973, 0.999973},
    {0.999973, 0.999973, 0.999973, 0.999972, 0.999972, 0.999971, 0.999970, 0.999969, 0.999968, 0.999966},
    {0.999965, 0.999963, 0.999961, 0.999959, 0.999957, 0.999955, 0.999952, 0.999950, 0.999947, 0.999944},
    {0.999941, 0.999938, 0.999935, 0.999931, 0.999927, 0.999924, 0.999920, 0.999916, 0.999911, 0.999907},
    {0.999902, 0.999898, 0.999893, 0.999888, 0.999883, 0.999877, 0.999872, 0.999866, 0.999861, 0.999855},
    {0.999849, 0.999843, 0.999837, 0.999830, 0.999824, 0.999817, 0.999810, 0.999803, 0.999796, 0.999789},
    {0.999781, 0.999774, 0.999766, 0.999758, 0.999751, 0.999742, 0.999734, 0.999726, 0.999717, 0.999709},
    {0.999700, 0.999691, 0.999682, 0.999673, 0.999664, 0.999654, 0.999645, 0.999635, 0.999625, 0.999615},
    {0.999605, 0.999595, 0.999585, 0.999574, 0.999564, 0.999553, 0.999542, 0.999531, 0.999520, 0.999509},
    {0.999498, 0.999486, 0.999475, 0.999463, 0.999451, 0.999439, 0.999427, 0.999415, 0.999402, 0.999390},
    {0.999377, 0.999364, 0.999352, 0.999339, 0.999326, 0.999312, 0.999299, 0.999285, 0.999272, 0.999258},
    {0.999244, 0.999230, 0.999216, 0.999202, 0.999188, 0.999173, 0.999159, 0.999144, 0.999129, 0.999114},
    {0.999099, 0.999084, 0.999069, 0.999054, 0.999038, 0.999023, 0.999007, 0.998991, 0.998975, 0.998959},
    {0.998943, 0.998926, 0.998910, 0.998893, 0.998877, 0.998860, 0.998843, 0.998826, 0.998809, 0.998792},
    {0.998774, 0.998757, 0.998739, 0.998722, 0.998704, 0.998686, 0.998668, 0.998650, 0.998632, 0.998613},
    {0.998595, 0.998576, 0.998558, 0.998539, 0.998520, 0.998501, 0.998482, 0.998463, 0.998444, 0.998424},
    {0.998405, 0.998385, 0.998365, 0.998345, 0.998325, 0.998305, 0.998285, 0.998265, 0.998244, 0.998224},
    {0.998203, 0.998183, 0.998162, 0.998141, 0.998120, 0.998099, 0.998078, 0.998056, 0.998035, 0.998013},
};

// Whole degrees from 21 to 35 °C.
constexpr double kWhole[15] = {0.997992, 0.997770, 0.997538, 0.997296, 0.997044,
                               0.996783, 0.996512, 0.996232, 0.995944, 0.995646,
                               0.995340, 0.995025, 0.994702, 0.994371, 0.994031};

float entry(int degree, int tenth)
{
    if (degree <= 20)
        return static_cast<float>(kTenths[degree][tenth]);
    return static_cast<float>(kWhole[degree - 21]);
}

}  // namespace

float WASSERDICHTE(Prompter& prompter, float temperature)
{
    // Written so that not-a-number fails the test as well.
    if (!(temperature >= 0.0f && temperature <= 34.99f)) {
        prompter.message(QStringLiteral("Datenfehler: Wertebereich überschritten!"), MsgButtons::Ok,
                         MsgIcon::Exclamation, QStringLiteral("Wasserdichte"));
        return 0.0f;
    }
    // The first interval whose upper bound is not below the temperature: a temperature on a
    // bound belongs to the interval below it.
    for (int d = 0; d <= 20; ++d) {
        for (int k = 0; k <= 9; ++k) {
            const float lower = static_cast<float>(d + k / 10.0);
            const float upper = static_cast<float>(lower + 0.1);
            if (upper >= temperature) {
                const float y1 = entry(d, k);
                const float y2 = k < 9 ? entry(d, k + 1) : entry(d + 1, 0);
                return LININT(prompter, lower, upper, temperature, y1, y2);
            }
        }
    }
    for (int d = 21; d <= 34; ++d) {
        const float lower = static_cast<float>(d);
        const float upper = static_cast<float>(d + 1);
        if (upper >= temperature)
            return LININT(prompter, lower, upper, temperature, entry(d, 0), entry(d + 1, 0));
    }
    return 0.0f;  // not reached: 34.99 lies in the last interval
}

}  // namespace velm
