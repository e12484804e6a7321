/*
 * Describes the test enum, records, components and assets to the default type registry, so that
 * content files and member paths can reach their members by text name. One function does this with
 * a chain per type, giving a short name and one under Tests. The asset types also name DataAsset
 * as their base.
 */
#include "DataTestTypes.h"

namespace kitout::test {

void RegisterDataTestTypes() {
  TypeRegistry& r = TypeRegistry::Default();
  r.Enum<Mood>("Mood", "Tests.Mood").Member("Calm", Mood::Calm).Member("Angry", Mood::Angry);
  r.Record<Motor>("Motor", "Tests.Motor").Field("power", &Motor::power).Field("gears", &Motor::gears);
  r.Record<Bag>("Bag", "Tests.Bag").Field("n", &Bag::n).Field("payload", &Bag::payload);
  r.Record<Wheel>("Wheel", "Tests.Wheel").Field("radius", &Wheel::radius).Field("hub", &Wheel::hub);
  // motor is entered twice: motorFixed reaches the same storage, with a third argument of true
  // that the path tests see as read-only. Twice gets a getter without a setter, so it cannot be
  // written. hits, calls and the AtAwake members have no entry here.
  r.Class<Probe>("Probe", "Tests.Probe")
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("big", &Probe::big)
      .Field("speed", &Probe::speed)
      .Field("precise", &Probe::precise)
      .Field("label", &Probe::label)
      .Field("note", &Probe::note)
      .Field("v2", &Probe::v2)
      .Field("v3", &Probe::v3)
      .Field("q", &Probe::q)
      .Field("color", &Probe::color)
      .Field("mood", &Probe::mood)
      .Field("numbers", &Probe::numbers)
      .Field("wheels", &Probe::wheels)
      .Field("weights", &Probe::weights)
      .Field("names", &Probe::names)
      .Field("any", &Probe::any)
      .Field("motor", &Probe::motor)
      .Field("motorFixed", &Probe::motor, true)
      .Field("target", &Probe::target)
      .Field("other", &Probe::other)
      .Field("place", &Probe::place)
      .Field("prefab", &Probe::prefab)
      .Field("asset", &Probe::asset)
      .Field("onDone", &Probe::onDone)
      .Field("onCount", &Probe::onCount)
      .Property("Count", &Probe::Count, &Probe::SetCount)
      .Property("Twice", &Probe::Twice)
      .Indexer(&Probe::WheelAt, &Probe::WheelCount, &Probe::SetWheelAt)
      .Method("Hit", &Probe::Hit)
      .Method("Add", &Probe::Add)
      .Method("Say", &Probe::Say);
  r.Class<OtherProbe>("OtherProbe", "Tests.OtherProbe").Method("Hit", &OtherProbe::Hit);
  r.Class<TestAsset, DataAsset>("TestAsset", "Tests.TestAsset")
      .Field("value", &TestAsset::value)
      .Field("links", &TestAsset::links)
      .Field("prefab", &TestAsset::prefab);
  r.Class<OtherAsset, DataAsset>("OtherAsset", "Tests.OtherAsset").Field("text", &OtherAsset::text);
}

}  // namespace kitout::test
