// Names the page gives parts of what crosses the bridge. The records, the commands' arguments and
// answers (the shell's too) and the viewer tiers are generated into records.ts.
import type { ToolkitSnapshot } from "@/native/records";

export type { ViewerTier } from "@/native/records";

export type FeatureGates = NonNullable<ToolkitSnapshot["featureGates"]>;
