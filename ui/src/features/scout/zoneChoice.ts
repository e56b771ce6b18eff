// A zone of the scout settings as a zone field shows and sets it: the text typed, the zone id the
// service resolved it to (none when it knows no such zone) and the raid segment.
import type { ScoutConfig } from "@/native/records";

export type ZoneSlot = "primary" | "fallback";

export interface ZoneChoice {
  input: string;
  id: number | null;
  segment: string;
}

export const NO_ZONE: ZoneChoice = { input: "", id: null, segment: "all" };

export function zoneChoiceOf(settings: ScoutConfig, slot: ZoneSlot): ZoneChoice {
  return slot === "primary"
    ? { input: settings.primaryZoneInput, id: settings.primaryZoneId, segment: settings.primaryRaidSegment }
    : { input: settings.fallbackZoneInput, id: settings.fallbackZoneId, segment: settings.fallbackRaidSegment };
}

export function zonePatch(slot: ZoneSlot, zone: ZoneChoice): Partial<ScoutConfig> {
  return slot === "primary"
    ? { primaryZoneInput: zone.input, primaryZoneId: zone.id, primaryRaidSegment: zone.segment }
    : { fallbackZoneInput: zone.input, fallbackZoneId: zone.id, fallbackRaidSegment: zone.segment };
}
