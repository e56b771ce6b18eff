import { JSONUIProvider, Renderer, type ComponentRegistry } from "@json-render/react";
import { useMemo } from "react";
import { CURRENT_COMPONENTS } from "@/features/coach/frameComponents";
import { checkFrameData } from "@/features/coach/frameSpecCheck";
import { LEGACY_COMPONENTS } from "@/features/coach/legacyFrameComponents";
import { Alert, AlertDescription, AlertTitle } from "@/kit/alert";
import "@/features/coach/coach.css";

// The registry holds the catalogue's components and nothing else; no action handlers exist, so nothing can run.
const REGISTRY: ComponentRegistry = { ...CURRENT_COMPONENTS, ...LEGACY_COMPONENTS } as ComponentRegistry;

export function CoachFrameRenderer({ data }: { data: unknown }) {
  const checked = useMemo(() => checkFrameData(data), [data]);
  if (!checked.ok) {
    return (
      <Alert variant="destructive">
        <AlertTitle>Generated UI could not render</AlertTitle>
        <AlertDescription>{checked.message || "The coach emitted an invalid json-render spec."}</AlertDescription>
      </Alert>
    );
  }
  return (
    <JSONUIProvider registry={REGISTRY} initialState={checked.value.state}>
      <Renderer spec={checked.value.spec} registry={REGISTRY} />
    </JSONUIProvider>
  );
}
