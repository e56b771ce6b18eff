// What the Raid Check's hero says with no rows to judge: before a scan has answered it says that it is
// checking, or what stops it; it never reads as all clear, nor asks for a folder that is set.
import type { StatusKind } from "@/kit/labels";

export type SetupReason = "checking" | "not-checked" | "no-folder" | "no-server-data" | "nothing-listed";

export type SetupFacts = { scanned: boolean; busy: boolean; wowPath: string; toolkitLoaded: boolean };

export function setupReason({ scanned, busy, wowPath, toolkitLoaded }: SetupFacts): SetupReason {
  if (!scanned) return busy ? "checking" : wowPath === "" ? "no-folder" : "not-checked";
  if (wowPath === "") return "no-folder";
  return toolkitLoaded ? "nothing-listed" : "no-server-data";
}

type SetupHero = {
  badge: readonly [StatusKind, string];
  title: string;
  detail: string;
  figure: string;
  caption: string;
  // The hero's one button: a scan, or the settings where the folder and the sync are.
  action: "scan" | "settings";
};

export const SETUP_HEROES: Record<SetupReason, SetupHero> = {
  checking: {
    badge: ["idle", "Checking"],
    title: "Checking your raid setup…",
    detail: "Quillmarrow is comparing your WoW folder with the server's package rules.",
    figure: "…",
    caption: "Checking",
    action: "scan",
  },
  "not-checked": {
    badge: ["idle", "Not checked"],
    title: "Raid setup not checked yet.",
    detail: "The last scan did not finish; the status line says why. Scan again to check.",
    figure: "—",
    caption: "Not checked",
    action: "scan",
  },
  "no-folder": {
    badge: ["idle", "Setup needed"],
    title: "Connect your WoW folder.",
    detail: "Select your World of Warcraft _retail_ folder so Quillmarrow can scan installed addon metadata.",
    figure: "Setup",
    caption: "Folder needed",
    action: "settings",
  },
  "no-server-data": {
    badge: ["idle", "No server data"],
    title: "Server data has not loaded.",
    detail: "Without the guild's package rules nothing can be checked. Sync again from Settings.",
    figure: "—",
    caption: "No server data",
    action: "settings",
  },
  "nothing-listed": {
    badge: ["ready", "Current"],
    title: "No packages to check.",
    detail: "The server's package rules list nothing for you yet.",
    figure: "0/0",
    caption: "Required ready",
    action: "scan",
  },
};
