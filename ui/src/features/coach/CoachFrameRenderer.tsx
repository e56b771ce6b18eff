import { JSONUIProvider, Renderer } from "@json-render/react";
import { useMemo } from "react";
import { FRAME_REGISTRY } from "@/features/coach/frameRegistry";
import { checkFrameData } from "@/features/coach/frameSpecCheck";
import { Alert, AlertDescription, AlertTitle } from "@/kit/alert";
import "@/features/coach/coach.css";

// Draws checked coach data from its root; data that fails the check shows only the check's message.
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
    <JSONUIProvider registry={FRAME_REGISTRY} initialState={checked.value.state}>
      <Renderer spec={checked.value.spec} registry={FRAME_REGISTRY} />
    </JSONUIProvider>
  );
}
