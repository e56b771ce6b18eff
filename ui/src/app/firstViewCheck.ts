// The build renders the window's first view in Node (see README.md here), where no window is: a
// component it reaches that reads the window or the document while it renders fails the build,
// named by React's stack of the components being rendered.
import type { ReactNode } from "react";
import { prerenderToNodeStream } from "react-dom/static";

// The stack's first frame is the component that was rendering when the error came.
function componentOf(componentStack: string | undefined): string {
  return componentStack?.match(/^\s*at ([A-Z][\w$]*)/m)?.[1] ?? "a component with no name";
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

// Renders `element` as the build does and fails, naming each component that broke the rule, when
// any part of it fails to render; inside a Suspense boundary too, where the markup would quietly
// leave that part to the app's script.
export async function checkFirstView(viewName: string, element: ReactNode): Promise<void> {
  const faults: string[] = [];
  const onError = (error: unknown, info: { componentStack?: string }) => {
    faults.push(`${componentOf(info.componentStack)} (${messageOf(error)})`);
  };
  try {
    const { prelude } = await prerenderToNodeStream(element, { onError });
    prelude.resume();
  } catch (error) {
    if (faults.length === 0) throw error;
  }
  if (faults.length > 0) {
    throw new Error(
      `The first view "${viewName}" renders without a window, but these components fail to: ${faults.join(", ")}.`,
    );
  }
}
