// The frame's views, as navigation, the tour and the features that switch views name them.
export type ViewId = "check" | "packages" | "scout" | "presets" | "raid-signups" | "bosses" | "coach" | "settings";
