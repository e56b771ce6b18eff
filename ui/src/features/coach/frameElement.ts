import type { ComponentRenderProps, ComponentRenderer } from "@json-render/react";
import { memo, type ReactNode } from "react";
import type { ComponentName, ComponentProps } from "@/features/coach/frameProps";

// One display routine per catalogue component, fed the checked props of its element.
export type ElementView<K extends ComponentName> = (
  props: ComponentProps<K>,
  children: ReactNode,
  element: ComponentRenderProps["element"],
) => ReactNode;

export function elementRenderer<K extends ComponentName>(view: ElementView<K>): ComponentRenderer {
  return memo(function CoachElement({ element, children }: ComponentRenderProps) {
    return view(element.props as ComponentProps<K>, children, element);
  });
}
