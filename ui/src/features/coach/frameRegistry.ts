import type { ComponentRegistry } from "@json-render/react";
import { CURRENT_COMPONENTS } from "@/features/coach/frameComponents";
import { LEGACY_COMPONENTS } from "@/features/coach/legacyFrameComponents";

// The registry holds the catalogue's components and nothing else; no action handlers exist, so nothing can run.
export const FRAME_REGISTRY: ComponentRegistry = { ...CURRENT_COMPONENTS, ...LEGACY_COMPONENTS } as ComponentRegistry;
