// Viewer tiers and the feature gates that open or lock the guild tools.
import type { AuthViewer } from "@/native/records";
import type { FeatureGates, ViewerTier } from "@/native/types";

export const TIER_RANK: Record<ViewerTier, number> = { pug: 0, member: 1, raider: 2, officer: 3 };
export const TIER_LABELS: Record<ViewerTier, string> = {
  pug: "Pug",
  member: "Member",
  raider: "Raider",
  officer: "Officer",
};

export type GateKey = "recruit-tools" | "boss-tools" | "raid-signups" | "raid-coach" | "developer";

export const DEFAULT_FEATURE_GATES: Record<GateKey, ViewerTier> = {
  "recruit-tools": "officer",
  "boss-tools": "officer",
  "raid-signups": "pug",
  "raid-coach": "officer",
  developer: "officer",
};

// Gates the server data can never move.
export const PINNED_FEATURE_GATES: Partial<Record<GateKey, ViewerTier>> = {
  "recruit-tools": "officer",
  "raid-signups": "pug",
  "raid-coach": "officer",
};

export const SIGNED_OUT_VIEWER: AuthViewer = {
  state: "signed-out",
  tier: "pug",
  discordId: null,
  username: null,
  avatar: null,
  roles: [],
  method: "default",
  guildName: null,
  lastResolvedAt: null,
};

export function normalizeTier(tier: unknown): ViewerTier {
  const word = typeof tier === "string" ? tier.trim().toLowerCase() : "";
  return word === "officer" || word === "raider" || word === "member" ? word : "pug";
}

export const tierRank = (tier: unknown) => TIER_RANK[normalizeTier(tier)];
export const tierLabel = (tier: unknown) => TIER_LABELS[normalizeTier(tier)];

export function mergeFeatureGates(gates?: FeatureGates | null): FeatureGates {
  return { ...DEFAULT_FEATURE_GATES, ...(gates ?? {}) };
}

export function requiredTierFor(gates: FeatureGates | null | undefined, key: string): ViewerTier {
  const pinned = PINNED_FEATURE_GATES[key as GateKey];
  if (pinned) return pinned;
  const value = gates?.[key];
  if (typeof value === "string" && value !== "") return normalizeTier(value);
  return DEFAULT_FEATURE_GATES[key as GateKey] ?? "pug";
}

export function canUseFeature(viewer: AuthViewer, gates: FeatureGates | null | undefined, key: string): boolean {
  return tierRank(viewer.tier) >= TIER_RANK[requiredTierFor(gates, key)];
}

export const isSignedIn = (viewer: AuthViewer) => viewer.state === "signed-in";

export function viewerDisplayName(viewer: AuthViewer): string {
  return viewer.username || viewer.discordId || "Discord user";
}
