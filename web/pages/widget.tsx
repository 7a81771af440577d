import { WidgetPage as Widget } from '@/features/widget';

// The widget does not learn the signed-in session: the cloud client loads only when it needs the service.
export default function WidgetPage() {
  return <Widget route="/widget" />;
}
