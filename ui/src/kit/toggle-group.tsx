import * as ToggleGroupPrimitive from "@radix-ui/react-toggle-group";
import { cva, type VariantProps } from "class-variance-authority";
import { createContext, useContext, type ComponentProps } from "react";
import { cn } from "@/kit/cn";

const toggleVariants = cva(
  "inline-flex items-center justify-center gap-2 rounded-md text-sm font-medium whitespace-nowrap text-[var(--text-secondary)] hover:bg-[var(--bg-hover)] data-[state=on]:bg-[var(--brand-tint)] data-[state=on]:text-foreground disabled:pointer-events-none disabled:opacity-50",
  {
    variants: {
      variant: { default: "bg-transparent", outline: "border border-input bg-transparent" },
      size: { default: "h-8 min-w-8 px-2.5", sm: "h-7 min-w-7 px-2", lg: "h-9 min-w-9 px-3" },
    },
    defaultVariants: { variant: "default", size: "default" },
  },
);

type ToggleOptions = VariantProps<typeof toggleVariants> & { spacing?: number };
const ToggleGroupContext = createContext<ToggleOptions>({ variant: "default", size: "default", spacing: 0 });

export function ToggleGroup({
  className,
  variant,
  size,
  spacing = 0,
  children,
  ...props
}: ComponentProps<typeof ToggleGroupPrimitive.Root> & ToggleOptions) {
  return (
    <ToggleGroupPrimitive.Root
      data-slot="toggle-group"
      data-variant={variant}
      data-size={size}
      data-spacing={spacing}
      style={{ gap: `${spacing * 4}px` }}
      className={cn(
        "group/toggle-group flex w-fit items-center rounded-md data-[orientation=vertical]:flex-col",
        className,
      )}
      {...props}
    >
      <ToggleGroupContext.Provider value={{ variant, size, spacing }}>{children}</ToggleGroupContext.Provider>
    </ToggleGroupPrimitive.Root>
  );
}

export function ToggleGroupItem({ className, children, ...props }: ComponentProps<typeof ToggleGroupPrimitive.Item>) {
  const { variant, size, spacing } = useContext(ToggleGroupContext);
  return (
    <ToggleGroupPrimitive.Item
      data-slot="toggle-group-item"
      data-variant={variant}
      data-size={size}
      className={cn(
        toggleVariants({ variant, size }),
        spacing === 0 && "rounded-none first:rounded-l-md last:rounded-r-md [&:not(:first-child)]:border-l-0",
        className,
      )}
      {...props}
    >
      {children}
    </ToggleGroupPrimitive.Item>
  );
}
