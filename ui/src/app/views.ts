// The eight views in navigation order, with their gates.
import type { LucideIcon } from "lucide-react";
import { ClipboardList, Package, Settings, Shield, Sparkles, Swords, Users } from "lucide-react";
import type { GateKey } from "@/shared/access";
import { COACH_NAME } from "@/shared/persona";
import type { ViewId } from "@/shared/viewId";

export interface NavItem {
  id: ViewId;
  label: string;
  icon: LucideIcon;
  gate?: GateKey;
}

export const NAV_ITEMS: NavItem[] = [
  { id: "check", label: "Raid Check", icon: Shield },
  { id: "packages", label: "Packages", icon: Package },
  { id: "scout", label: "Recruit Scout", icon: Users, gate: "recruit-tools" },
  { id: "presets", label: "Configs", icon: Sparkles },
  { id: "raid-signups", label: "Raid Signups", icon: ClipboardList, gate: "raid-signups" },
  { id: "bosses", label: "Boss Tools", icon: Swords, gate: "boss-tools" },
  { id: "coach", label: COACH_NAME, icon: Sparkles, gate: "raid-coach" },
  { id: "settings", label: "Settings", icon: Settings },
];

// The tour treats Raid Signups as part of Recruit Scout.
export const tourViewOf = (view: ViewId): ViewId => (view === "raid-signups" ? "scout" : view);
