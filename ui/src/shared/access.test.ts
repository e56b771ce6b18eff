import {
  canUseFeature,
  mergeFeatureGates,
  normalizeTier,
  requiredTierFor,
  SIGNED_OUT_VIEWER,
  tierLabel,
} from "@/shared/access";
import type { AuthViewer, ViewerTier } from "@/native/records";

const viewerOf = (tier: ViewerTier): AuthViewer => ({ ...SIGNED_OUT_VIEWER, state: "signed-in", tier });

describe("access rules", () => {
  it.each([
    [" Officer ", "officer"],
    ["RAIDER", "raider"],
    ["member", "member"],
    ["admin", "pug"],
    ["", "pug"],
    [undefined, "pug"],
  ])("normalises the tier %j to %s", (tier, expected) => {
    expect(normalizeTier(tier)).toBe(expected);
  });

  it("keeps the pinned gates whatever the server data says", () => {
    const gates = mergeFeatureGates({
      "raid-coach": "pug",
      "recruit-tools": "pug",
      "raid-signups": "officer",
      "boss-tools": "member",
    });
    expect(requiredTierFor(gates, "raid-coach")).toBe("officer");
    expect(requiredTierFor(gates, "recruit-tools")).toBe("officer");
    expect(requiredTierFor(gates, "raid-signups")).toBe("pug");
    expect(requiredTierFor(gates, "boss-tools")).toBe("member");
  });

  it("reads an unknown tier word in the server data as pug and falls back to the defaults", () => {
    expect(requiredTierFor({ "boss-tools": "admin" }, "boss-tools")).toBe("pug");
    expect(requiredTierFor({ "boss-tools": "" }, "boss-tools")).toBe("officer");
    expect(requiredTierFor(null, "developer")).toBe("officer");
    expect(requiredTierFor({}, "no-such-gate")).toBe("pug");
  });

  it("opens a gate from its tier upwards", () => {
    const gates = mergeFeatureGates({ "boss-tools": "member" });
    const allowed = (tier: ViewerTier) => canUseFeature(viewerOf(tier), gates, "boss-tools");
    expect([allowed("pug"), allowed("member"), allowed("raider"), allowed("officer")]).toEqual([
      false,
      true,
      true,
      true,
    ]);
    expect(canUseFeature(viewerOf("raider"), gates, "raid-coach")).toBe(false);
    expect(canUseFeature(SIGNED_OUT_VIEWER, gates, "raid-signups")).toBe(true);
  });

  it("labels tiers", () => {
    expect(["pug", "member", "raider", "officer", "x"].map(tierLabel)).toEqual([
      "Pug",
      "Member",
      "Raider",
      "Officer",
      "Pug",
    ]);
  });
});
